#pragma once

// The catalogue of the system's finer rights (everything finer than opening a screen). Each
// entry is one right: its name is the key stored in the rights table, its category and caption
// are what the rights editor and reports show. The catalogue holds one action per entry; after
// login the user-control component sets each action's enabled state (the user holds the right)
// and visible state (the right is not blocked for the user). Executing an action does nothing.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <span>

class QAction;

struct TPermissao {
    const char* Nome;             // the right's key, "act..."
    const char* Categoria;        // empty: no category
    const char* Titulo;           // the caption
    const char* Atalho = nullptr; // keyboard shortcut ("Ctrl+P")
    const char* Dica = nullptr;   // hint
};

// Every right of the system, grouped by category.
std::span<const TPermissao> Permissoes();

class TPermissionCatalogue : public QObject {
    Q_OBJECT
public:
    // Creates one action per right, named after it, enabled and visible, except actUsuario
    // (neither: the user-control component opens its own user registry through it).
    explicit TPermissionCatalogue(QObject* owner = nullptr);
    ~TPermissionCatalogue() override;

    const QList<QAction*>& Actions() const { return m_actions; }
    // The right's action (names compare ignoring case); nullptr for an unknown name.
    QAction* Action(const QString& Nome) const;
    // The category of a catalogue action (empty for the two rights without one).
    static QString Categoria(const QAction* action);

    // The user holds the right: its action is enabled (a right blocked for the user is hidden, and a
    // hidden action is never enabled). An unknown name is no right.
    bool Permitido(const QString& Nome) const;
    bool Permitido(const char* Nome) const { return Permitido(QString::fromLatin1(Nome)); }
    // Raises "Usuário sem permissão para esta operação:\r%s" with the action's caption when the
    // right is missing.
    void VerificarPermissao(const QString& Nome) const;
    void VerificarPermissao(const char* Nome) const { VerificarPermissao(QString::fromLatin1(Nome)); }
    // The refusal text for a right.
    static QString MensagemSemPermissao(const QAction* action);

private:
    QList<QAction*> m_actions;
    // The actions by case-folded name (the first of a name), as the constructor named them; every
    // screen asks for its rights by name, often once per row it writes.
    QHash<QString, QAction*> m_porNome;
};
