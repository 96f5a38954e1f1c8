#pragma once

// The e-commerce clients apart from their screen: the clients with a web password found by name,
// document or e-mail and by their activation, the activation flag set through an audited dataset,
// and the activation e-mail, sent only over STARTTLS with the server's certificate checked before
// the installation's user and password go out.

#include "KyMime.h"
#include "KySmtp.h"

#include <QString>
#include <QStringList>

#include <memory>

class DataSet;
class SqlConnection;
class TKyClientDataSet;
class TKyZReadOnlyQuery;

enum class TFiltroAtivacaoWeb { Ativos, Inativos, Todos };

struct TFiltroClienteWeb {
    QString Nome{};
    // As the CPF is kept (formatted); a CNPJ finds no client.
    QString CPF_CNPJ{};
    QString Email{};
    TFiltroAtivacaoWeb Ativacao = TFiltroAtivacaoWeb::Inativos;
};

// The clients (eCliente 1) with a web password under the filter, in the database's order.
std::unique_ptr<TKyZReadOnlyQuery> BuscarClientesWeb(SqlConnection& Conexao, const TFiltroClienteWeb& Filtro);
// The list of the screen (in memory): Id, Nome, NomeUsual, CPF_CNPJ, RG_IE, Telefone, Email, Ativo.
void PrepararListaClientesWeb(TKyClientDataSet& Lista);
// The list emptied and filled from the rows: the second phone when the first is empty, the legal
// person's documents when there is no CPF, active when AtivoWeb is 1.
void CarregarListaClientesWeb(TKyClientDataSet& Lista, DataSet& Linhas);

// Sets the person's web activation through a dataset whose change is audited, then reads the
// stored flag back: true when an activation left it non-zero, or a deactivation left it not 1.
bool AtivarDesativarWeb(SqlConnection& Conexao, int Pessoa_Id, bool Ativo);

// The installation's settings of the activation e-mail (workstation settings, the password
// protected): the server (port 587 unless set), its user and password, the trusted certificates
// (empty: the system's), the sender, and the texts quoted in the message.
struct TConfigAtivacaoWeb {
    TKySmtpConfig Smtp{};
    QString RemetenteEmail{};
    QString RemetenteNome{};
    QString Empresa{};
    QString EmailContato{};
    QString TelefoneSAC{};
    QString Site{};
    QString Assinatura{};
};
TConfigAtivacaoWeb LerConfigAtivacaoWeb();
// Keeps the server's password protected in the workstation settings.
void GravarSenhaAtivacaoWeb(const QString& Senha);

// The fifteen lines of the message to the client of that name.
QStringList CorpoAtivacaoWeb(const TConfigAtivacaoWeb& Config, const QString& Nome);
TKyMensagemEmail MensagemAtivacaoWeb(const TConfigAtivacaoWeb& Config, const QString& Nome, const QString& Email);
// Connects, sends the message and disconnects (also after a failure).
void EnviarEmailAtivacaoWeb(const TConfigAtivacaoWeb& Config, const QString& Nome, const QString& Email);
