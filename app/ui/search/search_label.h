#pragma once

#include <QLabel>

#include "services/file_finder.h"

// The label "Где ищем:" of the search panel, which is also the file finder's label: it shows the
// folder being searched, and its tag is the stop mark. The mass-rename listing runs the finder
// with it too.
class SearchLabel : public QLabel, public FinderLabel {
  Q_OBJECT

 public:
  explicit SearchLabel(const QString& text, QWidget* parent = nullptr);

  int Tag() const override { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  void ShowFolder(const std::string& folder) override;
  void ProcessPendingEvents() override;
  // A folder that cannot be read gives no files; the search goes on without a word.
  void CannotRead(const std::string&, int) override {}

 private:
  int tag_ = 0;
};
