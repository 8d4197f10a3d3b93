// The English translation covers every text of the program: the translation source brought up to
// date with the program's texts (on a copy) holds a finished translation for each of them.
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QXmlStreamReader>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

struct Message {
  QString context;
  QString source;
  QString translation;
  QString type;  // "unfinished", "vanished", "obsolete" or empty
};

std::vector<Message> ReadMessages(const QString& path) {
  std::vector<Message> messages;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot read " << path.toStdString();
    return messages;
  }
  QXmlStreamReader xml(&file);
  QString context;
  Message message;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"name") {
      context = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    } else if (xml.name() == u"message") {
      message = Message{context, {}, {}, {}};
    } else if (xml.name() == u"source") {
      message.source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
    } else if (xml.name() == u"translation") {
      message.type = xml.attributes().value("type").toString();
      message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
      messages.push_back(message);
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return messages;
}

// The %1 ... %99 places of a text.
QSet<QString> Places(const QString& text) {
  static const QRegularExpression place("%\\d+");
  QSet<QString> places;
  for (auto match = place.globalMatch(text); match.hasNext();)
    places.insert(match.next().captured());
  return places;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += "  " + line + "\n";
  return text;
}

std::string Describe(const Message& message) {
  return (message.context + " | " + message.source).toStdString();
}

TEST(TranslationFile, EveryTextOfTheProgramHasAFinishedEnglishTranslation) {
  testsupport::TempDir dir;
  const std::string copy = dir.File("quorvel_en.ts");
  std::filesystem::copy_file(QUORVEL_SOURCE_DIR "/app/translations/quorvel_en.ts", copy);
  QProcess update;
  update.start(QUORVEL_SOURCE_DIR "/tools/translations/lupdate.sh",
               {QUORVEL_LUPDATE, QString::fromStdString(copy)});
  ASSERT_TRUE(update.waitForFinished(120000));
  ASSERT_EQ(update.exitCode(), 0) << update.readAllStandardError().toStdString();

  const std::vector<Message> messages = ReadMessages(QString::fromStdString(copy));
  ASSERT_FALSE(messages.empty());
  std::vector<std::string> unfinished;
  std::vector<std::string> gone;
  std::vector<std::string> places;
  // The update drops the translations of texts the program no longer has: what the file in the
  // repository holds beyond the updated copy.
  QSet<QString> current;
  for (const Message& message : messages)
    current.insert(message.context + '\n' + message.source);
  for (const Message& message :
       ReadMessages(QUORVEL_SOURCE_DIR "/app/translations/quorvel_en.ts")) {
    if (!current.contains(message.context + '\n' + message.source))
      gone.push_back(Describe(message));
  }
  for (const Message& message : messages) {
    if (message.type == "vanished" || message.type == "obsolete") {
      gone.push_back(Describe(message));
    } else if (message.type == "unfinished" || message.translation.isEmpty()) {
      unfinished.push_back(Describe(message));
    } else if (Places(message.source) != Places(message.translation)) {
      places.push_back(Describe(message) + " -> " + message.translation.toStdString());
    }
  }
  // Fixed by translating the texts in app/translations/quorvel_en.ts after
  // `cmake --build build --target update_translations`.
  EXPECT_TRUE(unfinished.empty()) << "without a translation:\n" << Lines(unfinished);
  EXPECT_TRUE(gone.empty()) << "translations of texts the program no longer has:\n" << Lines(gone);
  EXPECT_TRUE(places.empty()) << "translations whose %1 places differ:\n" << Lines(places);
}

}  // namespace
