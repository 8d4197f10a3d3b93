#include "ok_bottom_dlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const char* const TOKBottomDlg::kLines[18] = {
    "Внимание! Файл карты не найден, защищен или ",
    "имеет неверный формат. Анализатор читает ",
    "дополнительную информацию прямо из карты.",
    "Это необходимо только лишь для карт, где есть ",
    "измененные (или новые) юниты, предметы и др.",
    "Например, подобное свойство очень удобно для ",
    "Dota реплеев. В данном случае, программе не удалось ",
    "произвести чтение данных из файла карты. Если у Вас ",
    "установлен WarCraft - скачайте данную карту в ",
    "соответствующую папку. Если не установлен - карту ",
    "можно скопировать в папку ParserData\\Maps, которая ",
    "находится в папке анализатора.",
    "Важно! Структура каталогов должна быть соблюдена. т.е. ",
    "если реплей сыгран на карте Maps\\Dowloads\\Midnight3.w3x,",
    "то нужно поместить карту именно в папку ",
    "<папка анализатора>\\ParserData\\Maps\\Dowloads.",
    "Имя каталога отображается на вкладке \"Общее\"",
    "(Общая информация - Карта)",
};

TOKBottomDlg::TOKBottomDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("OKBottomDlg");
  setWindowTitle(tr("Предупреждение"));
  auto* layout = new QVBoxLayout(this);
  auto* frame = new QFrame(this);
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  auto* frameLayout = new QVBoxLayout(frame);
  QString text;
  for (size_t i = 0; i < std::size(kLines); ++i) {
    if (i > 0) text += '\n';
    text += tr(kLines[i]);
  }
  text_ = new QLabel(text, frame);
  text_->setTextFormat(Qt::PlainText);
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
      const auto closed = std::move(closed_);
      closed_ = nullptr;
      closed(dontShowAgain_->isChecked());
    }
  });
  // A fixed dialog of its own size.
  setFixedSize(std::max(334, sizeHint().width()), std::max(343, sizeHint().height()));
}

void TOKBottomDlg::ShowWarning(std::function<void(bool)> closed) {
  closed_ = std::move(closed);
  open();
}
