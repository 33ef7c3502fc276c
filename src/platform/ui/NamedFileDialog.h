#pragma once

#include <QFileDialog>
#include <QMessageBox>

#include <functional>
#include <string>

class QLineEdit;

// Qt's open or save dialog asking its questions on the file the typed name
// names, in the file system's bytes (PathText.h): a save's name with its
// extension (WithDefaultExtension), an open's as typed. That file is asked
// about when it exists (save) or is missing (open), and is the answer. A name
// that reads as a folder goes into it; Qt lists no folder whose name is not
// UTF-8, so for one of those the name field shows its path to type on. A
// name that reads as several entries, that ends in a folder or that the
// system refuses (too long) is told, and the dialog stays.
class NamedFileDialog : public QFileDialog {
  public:
    struct Checks {
        bool open;
        bool mustExist;  // an open's file must exist
        bool askReplace; // a save over an existing file asks first
    };
    // known: the file proposed, else empty: the dialog shows its folder,
    // else folder; extension: a save's extension while the given name
    // filter is chosen.
    NamedFileDialog(QWidget* parent, const QString& title, Checks checks, std::string known,
                    const std::string& folder, std::function<std::string(const QString&)> extension);
    // The file chosen, once accepted.
    const std::string& path() const { return path_; }

    void accept() override;

    // What a name typed into the field edit of dialog names, as above (known:
    // the path the typing started from; ext: a save's extension), once the
    // user answered the questions on it: the file, or a folder to go into
    // (told instead unless intoFolders); Told when the user was told why not
    // or said no.
    struct Named {
        enum Kind { File, Folder, Told } kind = Told;
        std::string path; // the file system's bytes
        QString text;     // as they read
    };
    static Named Check(QWidget* dialog, QLineEdit* edit, const QString& typed, const std::string& known, Checks checks,
                       const std::string& ext, bool intoFolders);

  private:
    // Goes into folder (its bytes), read as text; into one whose name is not
    // UTF-8 by its path in the name field, the nearest folder above it that
    // Qt lists shown.
    void EnterFolder(const std::string& folder, const QString& text);
    // The user's answer to a warning with buttons over dialog.
    static int Ask(QWidget* dialog, QLineEdit* edit, const QString& text, QMessageBox::StandardButtons buttons);

    Checks checks_;
    std::string known_, path_;
    std::function<std::string(const QString&)> extension_;
};
