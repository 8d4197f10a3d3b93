/*
 * Builds the main window's four menus on a given QMenuBar and wires each item to a member of the
 * Commands bundle. Every handler checks its std::function before calling it, so a caller may leave
 * any command empty. Options items pass their tab index, help items pass a page constant, and the
 * quick-view item is checkable, so the owner can tick it without firing its command.
 */
#include "main_menu_bar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "services/help_menu.h"

namespace {

// The pages of the options dialog, in the order of its tabs.
constexpr const char* kOptionsPages[] = {QT_TRANSLATE_NOOP("MainMenuBar", "Общие"),
                                         QT_TRANSLATE_NOOP("MainMenuBar", "Вид"),
                                         QT_TRANSLATE_NOOP("MainMenuBar", "Инструменты"),
                                         QT_TRANSLATE_NOOP("MainMenuBar", "Переименование"),
                                         QT_TRANSLATE_NOOP("MainMenuBar", "Настройка графиков"),
                                         QT_TRANSLATE_NOOP("MainMenuBar", "Коллекция")};

}  // namespace

MainMenuBar::MainMenuBar(QMenuBar* bar, Commands commands)
    : QObject(bar), commands_(std::move(commands)) {
  // Runs a command when it was given.
  const auto run = [this](auto member) {
    // Turns a pointer to a Commands member into a slot. The closure captures the member pointer by
    // value, so this one helper serves every parameterless command.
    return [this, member] {
      if (commands_.*member) (commands_.*member)();
    };
  };

  folderMenu_ = bar->addMenu(tr("Папка"));
  folderMenu_->addAction(tr("Создать новую папку"), this, run(&Commands::newFolder));
  folderMenu_->addAction(tr("Найти файл"), this, run(&Commands::findFile));
  folderMenu_->addAction(tr("Обновить список"), this, run(&Commands::refresh));

  toolsMenu_ = bar->addMenu(tr("Инструменты"));
  collection_ = toolsMenu_->addAction(tr("Коллекция реплеев"), this, run(&Commands::collection));
  toolsMenu_->addAction(tr("Избранное"), this, run(&Commands::favourites));
  toolsMenu_->addAction(tr("Проводник"), this, run(&Commands::explorer));
  toolsMenu_->addAction("Tarnwick", this, run(&Commands::companion));
  QMenu* sites = toolsMenu_->addMenu(tr("Скачать реплеи"));
  for (const WebSite& site : kReplaySites) {
    sites->addAction(site.caption, this, [this, url = std::string(site.url)] {
      if (commands_.openWebPage) commands_.openWebPage(url);
    });
  }
  toolsMenu_->addAction(tr("Статистика отметок на карте"), this, run(&Commands::pingStatistics));

  optionsMenu_ = bar->addMenu(tr("Настройки"));
  // The page index is the entry's position in kOptionsPages, so page 0 opens the first tab and
  // page 5 the last. Reordering the array changes which tab each item opens. tr looks the
  // noop-marked text up in this class's context.
  for (int page = 0; page < static_cast<int>(std::size(kOptionsPages)); ++page) {
    optionsMenu_->addAction(tr(kOptionsPages[page]), this, [this, page] {
      if (commands_.options) commands_.options(page);
    });
  }
  optionsMenu_->addSeparator();
  quickView_ = optionsMenu_->addAction(tr("Режим быстрого просмотра"));
  quickView_->setCheckable(true);
  // Bound to triggered rather than toggled. triggered comes only from the user or from trigger(),
  // so the setChecked in setQuickView ticks the item without calling the command.
  connect(quickView_, &QAction::triggered, this, [this](bool on) {
    if (commands_.quickView) commands_.quickView(on);
  });

  helpMenu_ = bar->addMenu(tr("Помощь"));
  QAction* help = helpMenu_->addAction(tr("Справка"), this, [this] {
    if (commands_.helpPage) commands_.helpPage(kHelpStartPage);
  });
  // With this context, F1 opens the start page whenever the window holding the menu bar is active,
  // even while the menu is closed.
  help->setShortcut(QKeySequence(Qt::Key_F1));
  help->setShortcutContext(Qt::WindowShortcut);
  helpMenu_->addAction(tr("Как помочь проекту?"), this, [this] {
    if (commands_.helpPage) commands_.helpPage(kHelpSupportPage);
  });
  helpMenu_->addAction(tr("Обратная связь"), this, [this] {
    if (commands_.helpPage) commands_.helpPage(kHelpContactsPage);
  });
  helpMenu_->addSeparator();
  helpMenu_->addAction(tr("Сайт программы"), this, [this] {
    if (commands_.openWebPage) commands_.openWebPage(kProgramSite);
  });
  helpMenu_->addAction(tr("Сообщить об ошибке"), this, run(&Commands::reportError));
  helpMenu_->addSeparator();
  helpMenu_->addAction(tr("О программе"), this, run(&Commands::about));
}

// Depth-first search in item order. An item's own caption is compared before its submenu is
// searched, so a submenu's title matches its entry, and the first hit wins.
QAction* MainMenuBar::Find(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->text() == text) return action;
    if (action->menu() != nullptr) {
      if (QAction* inner = Find(action->menu(), text)) return inner;
    }
  }
  return nullptr;
}

void MainMenuBar::setQuickView(bool on) {
  quickView_->setChecked(on);
}
