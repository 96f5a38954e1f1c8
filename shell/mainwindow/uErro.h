#pragma once

// The one place where every error that escapes an event handler ends: database messages are
// rewritten into Portuguese (the "SQL Error: " prefix, duplicate keys, foreign keys named through
// table TraducaoFK) and the message is shown in one error box. An empty message shows nothing.
// Nothing is logged.

#include "SqlConnection.h"

#include <QPointer>
#include <QString>
#include <Qt>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QDialog;
class TKyZReadOnlyQuery;

// The names shown for the master and the detail table of a foreign-key constraint.
using TNomesTraducaoFK = std::pair<QString, QString>;
// Looks a constraint's name up in TraducaoFK; no value when there is no row.
using TBuscaTraducaoFK = std::function<std::optional<TNomesTraducaoFK>(const QString& Chave)>;

struct TTraducaoErro {
    QString Mensagem;      // the text to show
    bool Alterada = false; // a rule changed the text
    // A foreign-key message named a constraint (NomeFK); SemTraducaoFK when TraducaoFK has no row
    // for it, so the error box offers F5 to register one.
    bool ChaveEstrangeira = false;
    QString NomeFK;
    bool SemTraducaoFK = false;
};

// The translation of an error message. ErroBanco: the error came from the database driver (only
// those messages get the database rules). A failure of the look-up leaves the message as it was.
TTraducaoErro TraduzirMensagemErro(const QString& Mensagem, bool ErroBanco, const TBuscaTraducaoFK& BuscarTraducaoFK);

// One instance per process (the program's start creates it before the data module); a second
// raises "O objeto Erro já foi criado.".
class TErro {
public:
    TErro();
    ~TErro();
    TErro(const TErro&) = delete;
    TErro& operator=(const TErro&) = delete;

    // The instance, or nullptr when none exists.
    static TErro* Instancia();

    // The data module's main connection, on which TraducaoFK is read.
    SqlConnection* Connection() const { return m_connection; }
    void setConnection(SqlConnection* connection) { m_connection = connection; }

    // Translates the error's message and shows it in the error box (nothing when it is empty).
    void TratarErro(const std::exception& E);
    TTraducaoErro Traduzir(const std::exception& E);
    // Reads Mestre and Detalhe of the constraint's row; raises when the database does.
    std::optional<TNomesTraducaoFK> BuscarTraducaoFK(const QString& Chave);
    // The constraint of the last foreign-key message.
    const QString& NomeFK() const { return m_nomeFK; }

    // Whether the user may open the foreign-key registry (its menu item is visible and enabled),
    // and the opener of the registry with a new row whose key is the constraint's name. The main
    // window sets both.
    std::function<bool()> PodeCadastrarTraducaoFK;
    std::function<void(const QString& Chave)> ExibirCadTraducaoFK;

    // The error box's key handler while it offers F5: F5 with the right closes the box, and the
    // registry opens once the box is gone. True when the key was taken.
    bool RegistrarTraducaoFK(QDialog* Dialog, int Key, Qt::KeyboardModifiers Shift);

private:
    QPointer<SqlConnection> m_connection;
    std::unique_ptr<TKyZReadOnlyQuery> m_query;
    QString m_nomeFK;
    bool m_ofereceCadastro = false; // the current box offers F5
    bool m_abrirCadastro = false;   // F5 was pressed in it
};
