/*
 * Lays out the import controls and connects them to a CollectionImport. Start runs the import
 * synchronously until Run returns. Meanwhile the callbacks update the status label and process
 * pending events, so that a click on Stop can reach RequestStop. The folder is kept as raw bytes
 * beside the text shown; FileNameText and EditedFileName convert between the two.
 */
#include "collection_import_widget.h"

#include <QCoreApplication>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "file_name_text.h"
#include "services/folder_chooser.h"

CollectionImportWidget::CollectionImportWidget(CReplayLibrary& library, TQuorvel_Is_Here& main,
                                               FolderChooser& chooser, QWidget* parent)
    : QWidget(parent),
      import_(library, main),
      chooser_(chooser),
      folderField_(new QLineEdit(this)),
      chooseButton_(new QToolButton(this)),
      startButton_(new QPushButton(tr("Добавить"), this)),
      stopButton_(new QPushButton(tr("Стоп"), this)),
      statusLabel_(new QLabel(QStringLiteral("..."), this)) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new QLabel(tr("Путь к локальной папке для поиска"), this), 0, 0, 1, 4);
  layout->addWidget(folderField_, 1, 0, 1, 3);
  chooseButton_->setText(QStringLiteral("..."));
  layout->addWidget(chooseButton_, 1, 3);
  layout->addWidget(startButton_, 2, 0);
  layout->addWidget(stopButton_, 2, 1);
  layout->addWidget(statusLabel_, 3, 0, 1, 4);
  // Stop is enabled only while startImport has an import running.
  stopButton_->setEnabled(false);

  connect(startButton_, &QPushButton::clicked, this, &CollectionImportWidget::startImport);
  connect(stopButton_, &QPushButton::clicked, this, &CollectionImportWidget::stopImport);
  connect(chooseButton_, &QToolButton::clicked, this, &CollectionImportWidget::chooseFolder);

  CollectionImport::Callbacks callbacks;
  callbacks.status = [this](const std::string& text) {
    // The folder being walked, or a text of the import.
    const QString shown = FileNameText(text);
    statusLabel_->setText(shown);
    statusLabel_->setToolTip(shown);
  };
  // Processing events here lets a click on Stop reach stopImport while Run is still on the stack.
  // A second click on Start can arrive the same way, and startImport's IsRunning check ignores it.
  callbacks.processEvents = [] { QCoreApplication::processEvents(); };
  import_.SetCallbacks(std::move(callbacks));
}

std::string CollectionImportWidget::folderBytes() const {
  return EditedFileName(folderField_->text(), folderBytes_);
}

void CollectionImportWidget::setFolderBytes(const std::string& folder) {
  folderBytes_ = folder;
  folderField_->setText(FileNameText(folder));
}

void CollectionImportWidget::chooseFolder() {
  const std::string chosen =
      chooser_.ChooseFolder(tr("Путь к локальной папке для поиска").toStdString(), folderBytes());
  // An empty result leaves the field and the stored bytes unchanged.
  if (!chosen.empty()) setFolderBytes(chosen);
}

void CollectionImportWidget::startImport() {
  if (import_.IsRunning()) return;
  const std::string folder = folderBytes();
  // With an empty folder the buttons are not switched and importFinished is not emitted, but Run
  // is still called with the empty string.
  if (!folder.empty()) {
    startButton_->setEnabled(false);
    stopButton_->setEnabled(true);
  }
  const ImportResult result = import_.Run(folder);
  // Run has returned by now, whether it finished or was stopped, so the buttons go back to their
  // idle state.
  startButton_->setEnabled(true);
  stopButton_->setEnabled(false);
  if (!folder.empty()) emit importFinished(static_cast<int>(result.added));
}

void CollectionImportWidget::stopImport() {
  import_.RequestStop();
}
