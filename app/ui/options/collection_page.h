#pragma once

#include <QWidget>
#include <memory>
#include <string>

class CReplayLibrary;
class CollectionImportWidget;
class FolderChooser;
class Prompter;
class QCheckBox;
class QPushButton;
struct QUORVEL_PROPERTY;
struct TQuorvel_Is_Here;

// The page "Коллекция": the bulk import, the use of the collection, the automatic adding of
// analysed replays, and the management of the collection.
class CollectionPage : public QWidget {
  Q_OBJECT

 public:
  // `library` is the open collection, null when the program runs without one. `useAtStart` is
  // UseCollection as the program started: without the collection then, the import and the
  // management buttons stay disabled, and ticking "Использовать коллекцию" tells that the
  // program must be started again.
  CollectionPage(CReplayLibrary* library, bool useAtStart, TQuorvel_Is_Here& main,
                 FolderChooser& chooser, Prompter& prompter, QWidget* parent = nullptr);
  ~CollectionPage() override;

  void load(const QUORVEL_PROPERTY& property);
  void save(QUORVEL_PROPERTY& property) const;

  // "Очистить коллецию": removes the replays whose files are gone.
  void removeMissing();
  // "Удалить все записи": empties the collection once the user agrees.
  void clearAll();
  // "Обновить коллекцию": the collection window reads its list anew from the database.
  void refresh();

  CollectionImportWidget* importWidget() const { return importWidget_; }
  QCheckBox* useCollection() const { return useCollection_; }
  QCheckBox* autoAdd() const { return autoAdd_; }
  QPushButton* removeMissingButton() const { return removeMissingButton_; }
  QPushButton* clearAllButton() const { return clearAllButton_; }
  QPushButton* refreshButton() const { return refreshButton_; }

 signals:
  // The collection's content changed (a removal, a clearing, an import).
  void collectionChanged();

 private:
  void useClicked(bool checked);

  // A collection that is never opened, for the import controls of a program without one.
  std::unique_ptr<CReplayLibrary> closedLibrary_;
  CReplayLibrary* library_;
  bool offAtStart_;
  Prompter& prompter_;
  CollectionImportWidget* importWidget_;
  QCheckBox* useCollection_;
  QCheckBox* autoAdd_;
  QPushButton* removeMissingButton_;
  QPushButton* clearAllButton_;
  QPushButton* refreshButton_;
};
