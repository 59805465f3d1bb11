// The front-end tests need a QApplication alive while they run.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/AppLocation.h"
#include "app/Toolkit.h"

int main(int argc, char** argv) {
  // Also when run by hand or listed by CTest without a display.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  mojimori::InstallToolkitTranslations(app);  // as the game does
  mojimori::InstallFontSubstitutions();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
