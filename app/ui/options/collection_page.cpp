/*
 * Builds the collection options page and routes its buttons to the collection library, reporting
 * results through the shared Prompter. The constructor decides once whether the page may touch the
 * collection, and each handler repeats the open check before calling the library. Successful
 * changes emit collectionChanged, which is also relayed from the import widget's importFinished,
 * so other views can reread the collection. load and save copy the three settings to and from
 * QUORVEL_PROPERTY.
 */
#include "collection_page.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "collection/collection_import_widget.h"
#include "services/collection/replay_library.h"
#include "settings/configuration.h"

namespace {

// Gives the UTF-8 std::string that PromptRequest carries.
std::string Text(const QString& text) {
  return text.toStdString();
}

// A message of the page: the program's title and an information icon.
void Inform(Prompter& prompter, const QString& text) {
  PromptRequest request;
  request.text = Text(text);
  request.caption = kProgramTitle;
  request.icon = PromptIcon::Information;
  prompter.Ask(request);
}

}  // namespace

// closedLibrary_ is declared before importWidget_, so it exists by the time the import widget is
// built from it. Reordering those members would hand the widget a library that does not exist yet.
CollectionPage::CollectionPage(CReplayLibrary* library, bool useAtStart, TQuorvel_Is_Here& main,
                               FolderChooser& chooser, Prompter& prompter, QWidget* parent)
    : QWidget(parent),
      closedLibrary_(library == nullptr ? std::make_unique<CReplayLibrary>(prompter) : nullptr),
      library_(library),
      offAtStart_(!useAtStart),
      prompter_(prompter),
      importWidget_(
          new CollectionImportWidget(library ? *library : *closedLibrary_, main, chooser)),
      useCollection_(new QCheckBox(tr("Использовать коллекцию"))),
      autoAdd_(new QCheckBox(tr("Автоматически добавлять реплеи в коллекцию"))),
      removeMissingButton_(new QPushButton(tr("Очистить коллецию"))),
      clearAllButton_(new QPushButton(tr("Удалить все записи"))),
      refreshButton_(new QPushButton(tr("Обновить коллекцию"))) {
  auto* manage = new QGroupBox(tr("Управление коллекцией"));
  auto* manageLayout = new QVBoxLayout(manage);
  // Not auto-default, so pressing Enter in the options dialog does not press a management button.
  for (QPushButton* button : {removeMissingButton_, clearAllButton_, refreshButton_}) {
    button->setAutoDefault(false);
    manageLayout->addWidget(button);
  }
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(importWidget_);
  layout->addWidget(useCollection_);
  layout->addWidget(autoAdd_);
  layout->addWidget(manage);
  layout->addStretch(1);

  // Without a collection at start (switched off, or its database missing) nothing here may act on
  // one.
  const bool usable = !offAtStart_ && library_ != nullptr && library_->IsOpen();
  // For example, UseCollection off at start makes offAtStart_ true and disables all four buttons
  // even when library_ is set and open.
  if (!usable) {
    for (QPushButton* button :
         {importWidget_->startButton(), removeMissingButton_, clearAllButton_, refreshButton_}) {
      button->setEnabled(false);
    }
  }

  connect(useCollection_, &QCheckBox::clicked, this, &CollectionPage::useClicked);
  connect(removeMissingButton_, &QPushButton::clicked, this, &CollectionPage::removeMissing);
  connect(clearAllButton_, &QPushButton::clicked, this, &CollectionPage::clearAll);
  connect(refreshButton_, &QPushButton::clicked, this, &CollectionPage::refresh);
  connect(importWidget_, &CollectionImportWidget::importFinished, this,
          &CollectionPage::collectionChanged);
}

CollectionPage::~CollectionPage() = default;

void CollectionPage::load(const QUORVEL_PROPERTY& property) {
  importWidget_->setFolderBytes(property.Collection_Folder);
  useCollection_->setChecked(property.UseCollection);
  autoAdd_->setChecked(property.AutoAddInCollection);
}

void CollectionPage::save(QUORVEL_PROPERTY& property) const {
  // The folder's bytes as they were loaded or chosen while the text shows them unchanged.
  property.Collection_Folder = importWidget_->folderBytes();
  property.UseCollection = useCollection_->isChecked();
  property.AutoAddInCollection = autoAdd_->isChecked();
}

void CollectionPage::useClicked(bool checked) {
  // Only the change from off at start to ticked needs a restart. Unticking, or ticking while the
  // collection was already in use, shows nothing.
  if (!offAtStart_ || !checked) return;
  Inform(prompter_, tr("Коллекция включена. Для активации необходимо перезапустить программу"));
}

void CollectionPage::removeMissing() {
  if (library_ == nullptr || !library_->IsOpen()) return;
  // A failure was told by the library; the success message would be false.
  if (!library_->RemoveMissing()) return;
  emit collectionChanged();
  Inform(prompter_, tr("База очищена"));
}

void CollectionPage::refresh() {
  if (library_ == nullptr || !library_->IsOpen()) return;
  // Touches no data: the signal alone makes listeners read the list anew.
  emit collectionChanged();
  Inform(prompter_, tr("Список коллекции обновлён"));
}

void CollectionPage::clearAll() {
  if (library_ == nullptr || !library_->IsOpen()) return;
  PromptRequest question;
  question.text = Text(tr("Удалить все реплеи в базе данных?"));
  question.caption = kProgramTitle;
  question.icon = PromptIcon::Warning;
  question.buttons = PromptButtons::YesNo;
  question.defaultAnswer = PromptAnswer::No;
  // No is the default answer, and only an explicit Yes goes on to clear the collection.
  if (prompter_.Ask(question) != PromptAnswer::Yes) return;
  // As in removeMissing, a failed clearing emits nothing and shows no success message.
  if (!library_->ClearAll()) return;
  emit collectionChanged();
  Inform(prompter_, tr("Все записи удалены!"));
}
