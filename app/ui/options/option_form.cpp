/*
 * Builds the options dialog as six tab pages over one configuration record and wires its buttons.
 * Each page has load and save: reload copies the record into every control, and save copies the
 * controls back, writes the record to the file and asks the main window to redraw the graph. The
 * record lives in the main context and is reached only through services_, while callbacks_ carry
 * the actions that belong to the main window: applying a skin, redrawing and exiting. The
 * association button runs a question, the desktop association and a report, all through the same
 * prompter.
 */
#include "option_form.h"

#include <QCoreApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "collection_page.h"
#include "general_page.h"
#include "platform/program_locations.h"
#include "rename/token_menu.h"
#include "rename_page.h"
#include "services/file_association.h"
#include "services/prompt.h"
#include "services/replay_context.h"
#include "services/skin_files.h"
#include "settings/configuration.h"
#include "skin.h"
#include "tools_page.h"
#include "view_page.h"

namespace {

constexpr char kReplayExtension[] = ".w3g";
constexpr char kReplayClassName[] = "Quorvel";

// Paths are bytes; they are shown decoded with the file system's encoding, the same one the file
// choosers use to encode names back.
QString Display(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// What the user is told of an association.
std::string AssociationMessage(const AssociationResult& result) {
  // Every failure text starts with this line, which ends in \r, so that it stands apart from the
  // reason that follows.
  const QString failed = QCoreApplication::translate(
      "FileAssociation", "Не удалось ассоциировать расширение .w3g с программой Quorvel.\r");
  // Each failing status adds its own reason, and those that carry a path put the decoded path into
  // %1.
  switch (result.status) {
    case AssociationStatus::Done:
      return QCoreApplication::translate("FileAssociation",
                                         "Файлы реплеев .w3g открываются программой Quorvel.")
          .toStdString();
    case AssociationStatus::NoHome:
      return (failed +
              QCoreApplication::translate("FileAssociation", "Не найдена папка пользователя."))
          .toStdString();
    case AssociationStatus::BadProgramPath:
      return (failed + QCoreApplication::translate("FileAssociation",
                                                   "Путь к программе нельзя записать в ярлык: %1")
                           .arg(Display(result.path)))
          .toStdString();
    case AssociationStatus::FolderFailed:
      return (failed + QCoreApplication::translate("FileAssociation", "Не удалось создать папку %1")
                           .arg(Display(result.path)))
          .toStdString();
    case AssociationStatus::ReadFailed:
      return (failed +
              QCoreApplication::translate("FileAssociation", "Не удалось прочитать файл %1")
                  .arg(Display(result.path)))
          .toStdString();
    case AssociationStatus::WriteFailed:
      return (failed + QCoreApplication::translate("FileAssociation", "Не удалось записать файл %1")
                           .arg(Display(result.path)))
          .toStdString();
  }
  // Reached only by a status outside the listed cases, which still gets the general failure line.
  return failed.toStdString();
}

}  // namespace

// services_ and callbacks_ are declared before the page members, so they are already moved in when
// the initialisers of view_, graph_ and collection_ read them. Reordering the members would hand
// the pages objects that are not yet built.
TForm2::TForm2(OptionsServices services, OptionsCallbacks callbacks, QWidget* parent)
    : QDialog(parent),
      services_(std::move(services)),
      callbacks_(std::move(callbacks)),
      pages_(new QTabWidget),
      general_(new GeneralPage(services_.folders)),
      view_(new ViewPage([this](const std::string& name) {
        // Without an applySkin callback, the skin is looked up in the program's data folder and
        // put on directly.
        if (callbacks_.applySkin) {
          callbacks_.applySkin(name);
        } else {
          ApplySkin(platform::Locations().dataFolder(), name);
        }
      })),
      tools_(new ToolsPage),
      rename_(new RenamePage),
      graph_(new GraphPage(callbacks_.graph, services_.colours)),
      collection_(new CollectionPage(services_.library, services_.main.Property->UseCollection,
                                     services_.main, services_.folders, services_.prompter)),
      defaultsButton_(new QPushButton(tr("По умолчанию"))),
      reloadButton_(new QPushButton(tr("Вернуть"))),
      saveButton_(new QPushButton(tr("Сохранить"))),
      cancelButton_(new QPushButton(tr("Отмена"))) {
  setWindowTitle(tr("Настройки"));
  // Wide enough for the six page tabs.
  resize(680, 480);
  // While the dialog is shown, the rest of the application takes no input, even though openOnPage
  // uses show and not exec.
  setWindowModality(Qt::ApplicationModal);
  pages_->addTab(general_, tr("Общие"));
  pages_->addTab(view_, tr("Вид"));
  pages_->addTab(tools_, tr("Инструменты"));
  pages_->addTab(rename_, tr("Переименование"));
  pages_->addTab(graph_, tr("Настройка графика"));
  pages_->addTab(collection_, tr("Коллекция"));

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(defaultsButton_);
  buttons->addWidget(reloadButton_);
  buttons->addStretch(1);
  buttons->addWidget(saveButton_);
  buttons->addWidget(cancelButton_);
  // Enter in a field saves nothing by itself.
  for (QPushButton* button : {defaultsButton_, reloadButton_, saveButton_, cancelButton_}) {
    button->setAutoDefault(false);
  }
  // The reload button is built and connected but not shown; reload still runs on every openOnPage.
  reloadButton_->hide();

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages_, 1);
  layout->addLayout(buttons);

  connect(defaultsButton_, &QPushButton::clicked, this, &TForm2::restoreDefaults);
  connect(reloadButton_, &QPushButton::clicked, this, &TForm2::reload);
  connect(saveButton_, &QPushButton::clicked, this, &TForm2::save);
  connect(cancelButton_, &QPushButton::clicked, this, &TForm2::cancel);
  // The button belongs to the general page, but the dialog handles it because it holds the starter
  // and the program path.
  connect(general_->associateButton(), &QPushButton::clicked, this, &TForm2::associate);
  // Forwards the page's signal, so the main window needs to connect only to the dialog.
  connect(collection_, &CollectionPage::collectionChanged, this, &TForm2::collectionChanged);
}

TForm2::~TForm2() = default;

void TForm2::openOnPage(int page) {
  // The skin list is refilled before reload, so view_'s load can find the stored skin name among
  // the folder's current skins. In the other order, a skin added since the last opening would show
  // no item.
  fillSkinList();
  pages_->setCurrentIndex(page);
  // Every opening throws away edits left by an earlier cancel, because the controls show the
  // record again.
  reload();
  show();
  activateWindow();
}

void TForm2::fillSkinList() {
  view_->setSkins(ListSkins(platform::Locations().dataFolder()));
}

void TForm2::reload() {
  const QUORVEL_PROPERTY& property = *services_.main.Property;
  general_->load(property);
  view_->load(property);
  tools_->load(property);
  rename_->load(property);
  graph_->load(property);
  collection_->load(property);
}

void TForm2::save() {
  QUORVEL_PROPERTY& property = *services_.main.Property;
  // Each page writes only its own keys, and a control with nothing readable (no list item, no
  // number of days) leaves its key as it was.
  general_->save(property);
  view_->save(property);
  tools_->save(property);
  rename_->save(property);
  graph_->save(property);
  collection_->save(property);
  // A file that cannot be written loses the changes of the file, not those of the running
  // program.
  WriteConfiguration(property, services_.main.Log);
  if (callbacks_.redrawGraph) callbacks_.redrawGraph();
  // The dialog is hidden, not destroyed, so the same object serves the next openOnPage.
  hide();
}

void TForm2::cancel() {
  hide();
}

// Esc and the close button go through cancel, so every way of leaving without saving just hides
// the dialog.
void TForm2::reject() {
  cancel();
}

void TForm2::restoreDefaults() {
  PromptRequest question;
  question.text = tr("Вы уверены, что хотите установить все настройки в исходное состояние?\r"
                     "После этой операции необходимо перезагрузить программу!")
                      .toStdString();
  question.caption = "quorvel";
  question.icon = PromptIcon::Question;
  question.buttons = PromptButtons::OkCancel;
  question.defaultAnswer = PromptAnswer::Cancel;
  if (services_.prompter.Ask(question) != PromptAnswer::Ok) return;
  QUORVEL_PROPERTY& property = *services_.main.Property;
  // The record gets the defaults, the controls are reloaded, and the file is written before the
  // exit callback, so the next start reads the defaults.
  ApplyDefaultAction(property);
  reload();
  WriteConfiguration(property, services_.main.Log);
  hide();
  // Without an exitProgram callback, the program keeps running on the defaults, even though the
  // question told the user to restart.
  if (callbacks_.exitProgram) callbacks_.exitProgram(-1);
}

void TForm2::associate() {
  PromptRequest question;
  question.text =
      tr("Ассоциировать расширение файлов %1 с программой %2?\rДля текущего пользователя "
         "будут записаны ярлык программы (quorvel.desktop), тип файлов %1 и выбор программы "
         "для него (mimeapps.list); права администратора не нужны.")
          .arg(QString::fromLatin1(kReplayExtension), QString::fromLatin1(kReplayClassName))
          .toStdString();
  question.caption = TrText("FileAssociation", kReplayClassDescription);
  question.icon = PromptIcon::Question;
  question.buttons = PromptButtons::OkCancel;
  if (services_.prompter.Ask(question) != PromptAnswer::Ok) return;
  // The XDG folders are read from the environment at the moment of the click.
  DesktopFileAssociation association(services_.starter);
  const AssociationResult result =
      association.Associate(services_.programPath, XdgFolders::FromEnvironment());
  PromptRequest told;
  told.text = AssociationMessage(result);
  told.caption = TrText("FileAssociation", kReplayClassDescription);
  // Only Done gets the information icon; every failure shows a warning with the text from
  // AssociationMessage.
  told.icon =
      result.status == AssociationStatus::Done ? PromptIcon::Information : PromptIcon::Warning;
  // The answer to the report is ignored.
  services_.prompter.Ask(told);
}

void TForm2::clearGraphPlayers() {
  graph_->clearPlayers();
}

void TForm2::addGraphPlayer(const QString& name, int curve) {
  graph_->addPlayer(name, curve);
}

void TForm2::attachTokenMenu(TokenMenu* menu) {
  // A null menu is ignored; otherwise the menu attaches to the same line edit that templateField
  // returns.
  if (menu != nullptr) menu->attachTo(rename_->templateField());
}

QLineEdit* TForm2::templateField() const {
  return rename_->templateField();
}
