/*
 * Builds a fixed-size warning dialog whose plain-text body joins the translated lines of kLines,
 * with a check box and an OK button beneath. ShowWarning stores a callback and opens the dialog
 * window-modally without blocking. When the dialog finishes by any route, the stored callback is
 * taken out and called once with the check box's state. The check box is never reset, so its state
 * carries over to the next showing.
 */
#include "ok_bottom_dlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// QT_TRANSLATE_NOOP leaves the source text in the array but marks it under the class's context, so
// tr in the constructor finds each translation.
const char* const TOKBottomDlg::kLines[18] = {
    QT_TRANSLATE_NOOP("TOKBottomDlg", "Внимание! Файл карты не найден, защищен или "),
    QT_TRANSLATE_NOOP("TOKBottomDlg", "имеет неверный формат. Анализатор читает "),
    QT_TRANSLATE_NOOP("TOKBottomDlg", "дополнительную информацию прямо из карты."),
    QT_TRANSLATE_NOOP("TOKBottomDlg", "Это необходимо только лишь для карт, где есть "),
    QT_TRANSLATE_NOOP("TOKBottomDlg", "измененные (или новые) юниты, предметы и др."),
    QT_TRANSLATE_NOOP("TOKBottomDlg", "Например, подобное свойство очень удобно для "),
    QT_TRANSLATE_NOOP("TOKBottomDlg", "Dota реплеев. В данном случае, программе не удалось "),
    QT_TRANSLATE_NOOP("TOKBottomDlg", "произвести чтение данных из файла карты. Если у Вас "),
    QT_TRANSLATE_NOOP("TOKBottomDlg", "установлен WarCraft - скачайте данную карту в "),
    QT_TRANSLATE_NOOP("TOKBottomDlg", "соответствующую папку. Если не установлен - карту "),
    QT_TRANSLATE_NOOP("TOKBottomDlg", "можно скопировать в папку ParserData\\Maps, которая "),
    QT_TRANSLATE_NOOP("TOKBottomDlg", "находится в папке анализатора."),
    QT_TRANSLATE_NOOP("TOKBottomDlg", "Важно! Структура каталогов должна быть соблюдена. т.е. "),
    QT_TRANSLATE_NOOP("TOKBottomDlg", "если реплей сыгран на карте Maps\\Dowloads\\Midnight3.w3x,"),
    QT_TRANSLATE_NOOP("TOKBottomDlg", "то нужно поместить карту именно в папку "),
    QT_TRANSLATE_NOOP("TOKBottomDlg", "<папка анализатора>\\ParserData\\Maps\\Dowloads."),
    QT_TRANSLATE_NOOP("TOKBottomDlg", "Имя каталога отображается на вкладке \"Общее\""),
    QT_TRANSLATE_NOOP("TOKBottomDlg", "(Общая информация - Карта)"),
};

TOKBottomDlg::TOKBottomDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("OKBottomDlg");
  setWindowTitle(tr("Предупреждение"));
  auto* layout = new QVBoxLayout(this);
  auto* frame = new QFrame(this);
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  auto* frameLayout = new QVBoxLayout(frame);
  QString text;
  // Each entry becomes its own line, joined by newlines.
  for (size_t i = 0; i < std::size(kLines); ++i) {
    if (i > 0) text += '\n';
    text += tr(kLines[i]);
  }
  text_ = new QLabel(text, frame);
  // Plain text shows the angle brackets in one line literally instead of reading them as a tag.
  text_->setTextFormat(Qt::PlainText);
  // Without wrapping, lines break only at the newlines, and the dialog grows to the longest line.
  text_->setWordWrap(false);
  frameLayout->addWidget(text_);
  layout->addWidget(frame, 1);
  dontShowAgain_ = new QCheckBox(tr("Больше не показывать это предупреждение"), this);
  layout->addWidget(dontShowAgain_);
  ok_ = new QPushButton("OK", this);
  ok_->setDefault(true);
  layout->addWidget(ok_, 0, Qt::AlignHCenter);
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(this, &QDialog::finished, this, [this] {
    if (closed_) {
      // The callback is moved out and cleared before it is called. A moved-from std::function is
      // left unspecified, hence the explicit nullptr. A callback that calls ShowWarning again
      // keeps its new callback, and a repeated finished signal calls nothing.
      const auto closed = std::move(closed_);
      closed_ = nullptr;
      closed(dontShowAgain_->isChecked());
    }
  });
  // A fixed dialog of its own size.
  setFixedSize(std::max(334, sizeHint().width()), std::max(343, sizeHint().height()));
}

void TOKBottomDlg::ShowWarning(std::function<void(bool)> closed) {
  // This replaces any earlier callback that was not yet called.
  closed_ = std::move(closed);
  open();
}
