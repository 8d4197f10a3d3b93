#pragma once

#include <QFrame>

class QPlainTextEdit;
class QPushButton;

// The collection window's comment panel: a multi-line text field, "Принять" and "Отмена".
class CollectionCommentPanel : public QFrame {
  Q_OBJECT

 public:
  explicit CollectionCommentPanel(QWidget* parent = nullptr);

  QPlainTextEdit* field() const { return field_; }
  QPushButton* acceptButton() const { return accept_; }
  QPushButton* cancelButton() const { return cancel_; }

 signals:
  void accepted();
  void cancelled();

 private:
  QPlainTextEdit* field_;
  QPushButton* accept_;
  QPushButton* cancel_;
};
