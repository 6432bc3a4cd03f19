#pragma once
// The OpenGL child viewport of battles. The object lives as long as the App; its window and GL
// context exist only while a battle is shown.
#include <memory>

class BattleGlViewport {
  public:
    void destroy();  // harmless when there is no window
    bool hasWindow() const { return hasWindow_; }

  private:
    bool hasWindow_ = false;
};

std::unique_ptr<BattleGlViewport> makeBattleGlViewport();
void destroyBattleGlViewport(std::unique_ptr<BattleGlViewport>& viewport);
