#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
struct QUORVEL_PROPERTY;

// The page "Вид": the skin list, whose choice is put on the program at once, the use of skins,
// the hints of the file chooser, and the language of the program's texts (from the next start).
class ViewPage : public QWidget {
  Q_OBJECT

 public:
  // `applySkin` puts the skin of a name on the program.
  ViewPage(std::function<void(const std::string&)> applySkin, QWidget* parent = nullptr);

  // Fills the skin list with `names` (bytes); the choice is kept when its name is among them.
  void setSkins(const std::vector<std::string>& names);
  void load(const QUORVEL_PROPERTY& property);
  void save(QUORVEL_PROPERTY& property) const;

  // The skin the list shows (empty when none).
  std::string currentSkin() const;

  QComboBox* skinList() const { return skinList_; }
  QCheckBox* useSkin() const { return useSkin_; }
  QCheckBox* showHints() const { return showHints_; }
  QComboBox* languageList() const { return languageList_; }

 private:
  // Shows the skin `name` without putting it on the program.
  void selectSkin(const std::string& name);

  std::function<void(const std::string&)> applySkin_;
  QComboBox* skinList_;
  QCheckBox* useSkin_;
  QCheckBox* showHints_;
  QComboBox* languageList_;
};
