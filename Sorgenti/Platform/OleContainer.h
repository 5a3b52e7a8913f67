#pragma once

#include <QByteArray>
#include <QString>

// The container of embedded objects made by other programs. This system has no component that
// can run such an object, so the container keeps the object's bytes and the name of the file it
// came from and has the size an object is given when it is read. Sizes are twips.
class OleContainer
{
public:
    static constexpr int DefaultWidth = 3735;
    static constexpr int DefaultHeight = 2175;
    // The failure: the file cannot be read.
    static constexpr int ErrorFileAccess = 75;

    // Reads the object from a file; false with LastError when the file cannot be read. The
    // presentation values are kept.
    bool ReadFromFile(const QString &path);
    bool HasObject() const { return m_loaded; }
    QString SourceTitle() const { return m_title; }
    const QByteArray &ObjectData() const { return m_data; }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetSize(int width, int height);

    // How the object is presented: a numeric setting (0 or 2) and a switch.
    int PresentationSetting() const { return m_setting; }
    void SetPresentationSetting(int setting) { m_setting = setting; }
    bool PresentationSwitch() const { return m_switch; }
    void SetPresentationSwitch(bool on) { m_switch = on; }

    int LastError() const { return m_error; }
    QString LastErrorDescription() const { return m_description; }

private:
    bool fail(int number, const QString &description);

    QByteArray m_data;
    QString m_title;
    bool m_loaded = false;
    int m_width = DefaultWidth;
    int m_height = DefaultHeight;
    int m_setting = 0;
    bool m_switch = false;
    int m_error = 0;
    QString m_description;
};
