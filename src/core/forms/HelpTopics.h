#pragma once

#include <QString>

// The help of the program: one HTML page per form topic in the shipped "help" folder.
class THelpTopics {
 public:
  // The topic of a form: its object name without the last three characters ("MemberEditFrm"
  // gives "MemberEdit").
  static QString TopicOf(const QString& formName);
  // The shipped help folder; empty when it is missing.
  static QString Folder();
  // The page of a topic in the folder; the main page when the topic has none; empty when the
  // folder has no main page either.
  static QString PageOf(const QString& topic, const QString& folder = Folder());
  static constexpr char kMainTopic[] = "main";
};
