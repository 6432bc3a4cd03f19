#pragma once
// The message of the ParseError an action throws, or a marker when it throws none, so that a table
// of cases compares texts directly.
#include <string>

#include "gamedata/legacy3d_parse_error.h"

namespace legacy3dtest {

template <class Action>
std::string parseErrorText(Action&& action) {
    try {
        action();
    } catch (const qz::legacy3d::ParseError& error) {
        return error.what();
    }
    return "<no error>";
}

}  // namespace legacy3dtest
