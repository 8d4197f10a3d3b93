#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

// File names are bytes. The window shows them decoded and turns what the user typed back into
// bytes; a name the user left alone keeps its own bytes, even ones that do not decode.

inline QString FileNameText(const std::string& bytes) {
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}

inline std::string FileNameBytes(const QString& text) {
  return QFile::encodeName(text).toStdString();
}

// The bytes of a field that was filled with `original` and now shows `text`.
inline std::string EditedFileName(const QString& text, const std::string& original) {
  return text == FileNameText(original) ? original : FileNameBytes(text);
}
