#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;

// The window "Статистика отметок на миникарте": one line per player of the replay analysed last,
// the name, ": " and how often the player pinged the minimap. It stays open beside the main
// window while other replays are analysed.
class TCatchMapClick : public QDialog {
  Q_OBJECT

 public:
  explicit TCatchMapClick(QWidget* parent = nullptr);

  // Replaces the lines.
  void SetLines(const std::vector<std::string>& lines);
  void Clear() { SetLines({}); }
  QListWidget* list() const { return list_; }

 private:
  QListWidget* list_;
};
