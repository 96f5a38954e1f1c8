/*
 * Finds the clients that have a web password, fills the screen's in-memory list from them,
 * switches their web activation and mails them about it. The search returns an open query, which
 * the loader copies into a list that must first have been given its columns. Activation goes
 * through a described dataset and is then confirmed by a separate read of the stored flag. The
 * mail path runs from the workstation settings to a configuration, from there to a message, and at
 * last to an SMTP session. The functions share no state of their own: connection, list and
 * configuration come in as arguments, and the settings come from the local configuration object.
 */
#include "AtivacaoClienteWeb.h"

#include "DataProtection.h"
#include "Exception.h"
#include "Field.h"
#include "KyDBClient.h"
#include "KyDBUtils.h"
#include "KyQuery.h"
#include "KyZDataSet.h"
#include "SqlConnection.h"
#include "uConfigLocal.h"

namespace {

// These texts are the keys under which the workstation keeps the settings, so changing one leaves
// the value already saved under the old key unread.
const QString KServidor = QStringLiteral("AtivacaoWebSmtpServidor");
const QString KPorta = QStringLiteral("AtivacaoWebSmtpPorta");
const QString KUsuario = QStringLiteral("AtivacaoWebSmtpUsuario");
// Shared by LerConfigAtivacaoWeb and GravarSenhaAtivacaoWeb, which must agree on the key and on
// the protected form of the value.
const QString KSenha = QStringLiteral("AtivacaoWebSmtpSenha");
const QString KCertificados = QStringLiteral("AtivacaoWebSmtpCertificados");

} // namespace

std::unique_ptr<TKyZReadOnlyQuery> BuscarClientesWeb(SqlConnection& Conexao, const TFiltroClienteWeb& Filtro)
{
    // The outer joins keep a client that has neither a natural nor a legal person's record; its
    // document columns then come back null. The closing condition has no line break after it, so
    // each filter added below starts with its own.
    QString sql = QStringLiteral(R"(
        SELECT Pessoa.Id, Pessoa.Nome, Pessoa.NomeUsual, Pessoa.Telefone1, Pessoa.Telefone2, Pessoa.eMailWeb,
               Pessoa.AtivoWeb, PessoaFisica.CPF, PessoaFisica.RG, PessoaJuridica.CNPJ, PessoaJuridica.InscricaoEstadual
          FROM Pessoa
          LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id
          LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Pessoa.Id
         WHERE Pessoa.eCliente = 1
           AND Pessoa.SenhaWeb IS NOT NULL)");
    // Each value typed by the user goes in as a bind, added together with the condition that names
    // it; an empty field adds neither.
    SqlBinds binds;
    if (!Filtro.CPF_CNPJ.isEmpty()) {
        // Comparing a column of the outer-joined table drops the rows where it is null, so this
        // filter leaves natural persons alone in the result.
        sql += QStringLiteral("\n           AND PessoaFisica.CPF = :CPF");
        binds.push_back({"CPF", Filtro.CPF_CNPJ});
    }
    if (!Filtro.Nome.isEmpty()) {
        sql += QStringLiteral("\n           AND Pessoa.Nome LIKE :Nome");
        // The wildcards on both sides find the text anywhere in the name: "ana" becomes "%ana%"
        // and matches "Mariana".
        binds.push_back({"Nome", QLatin1Char('%') + Filtro.Nome + QLatin1Char('%')});
    }
    if (!Filtro.Email.isEmpty()) {
        sql += QStringLiteral("\n           AND Pessoa.Email LIKE :Email");
        binds.push_back({"Email", QLatin1Char('%') + Filtro.Email + QLatin1Char('%')});
    }
    if (Filtro.Ativacao == TFiltroAtivacaoWeb::Ativos)
        sql += QStringLiteral("\n           AND Pessoa.AtivoWeb = 1");
    else if (Filtro.Ativacao == TFiltroAtivacaoWeb::Inativos)
        sql += QStringLiteral("\n           AND (Pessoa.AtivoWeb IS NULL OR Pessoa.AtivoWeb = 0)");
    return KyOpenQuery(Conexao, sql, binds);
}

void PrepararListaClientesWeb(TKyClientDataSet& Lista)
{
    // The text sizes here are the same numbers that CarregarListaClientesWeb cuts its values to,
    // so a column that changes width has to change in both places.
    Lista.Criar({{"Id", ftInteger, 0, nullptr, 0, coOculto},
                 {"Nome", ftString, 40, "Nome"},
                 {"NomeUsual", ftString, 40, "Nome usual", 25},
                 {"CPF_CNPJ", ftString, 20, "CPF / CNPJ", 16},
                 {"RG_IE", ftString, 15, "RG / IE", 12},
                 {"Telefone", ftString, 18, "Telefone", 14},
                 {"Email", ftString, 50, "E-mail", 35},
                 {"Ativo", ftBoolean, 0, "Ativo", 6}});
}

void CarregarListaClientesWeb(TKyClientDataSet& Lista, DataSet& Linhas)
{
    // The guard lives until the function returns, so it covers the emptying, the appended rows and
    // the final return to the first row.
    DisabledControls quieto(Lista);
    Lista.EmptyDataSet();
    for (Linhas.First(); !Linhas.Eof(); Linhas.Next()) {
        // The lambda holds the rows by reference and reads whichever one is current, so it follows
        // the loop's Next.
        auto texto = [&Linhas](const char* c) { return Linhas.FieldByName(c).AsString(); };
        // One test picks both document columns, so a line shows CPF with RG or CNPJ with
        // InscricaoEstadual, and no mixture of the two pairs.
        const bool semCPF = Linhas.FieldByName("CPF").IsNull();
        Lista.Append();
        Lista.FieldByName("Id").setAsInteger(Linhas.FieldByName("Id").AsInteger());
        Lista.FieldByName("Nome").setAsString(texto("Nome").left(40));
        Lista.FieldByName("NomeUsual").setAsString(texto("NomeUsual").left(40));
        Lista.FieldByName("Telefone")
            .setAsString((Linhas.FieldByName("Telefone1").IsNull() ? texto("Telefone2") : texto("Telefone1")).left(18));
        Lista.FieldByName("CPF_CNPJ").setAsString((semCPF ? texto("CNPJ") : texto("CPF")).left(20));
        Lista.FieldByName("RG_IE").setAsString((semCPF ? texto("InscricaoEstadual") : texto("RG")).left(15));
        Lista.FieldByName("Email").setAsString(texto("eMailWeb").left(50));
        // A null flag counts as inactive, as it does in the Inativos filter of the search.
        Lista.FieldByName("Ativo").setAsBoolean(!Linhas.FieldByName("AtivoWeb").IsNull()
                                                && Linhas.FieldByName("AtivoWeb").AsInteger() == 1);
        Lista.Post();
    }
    Lista.First();
}

bool AtivarDesativarWeb(SqlConnection& Conexao, int Pessoa_Id, bool Ativo)
{
    TKyZDataSet pessoa;
    pessoa.setConnection(&Conexao);
    pessoa.setIdField(QStringLiteral("Id"));
    // The dataset is described by hand with just the key and the flag, so nothing else of the
    // person can be changed through it. The filter on the key limits it to one row, and ffHistory
    // marks the flag as the field whose change is recorded.
    pessoa.Metadata().Describe({.TableName = "Pessoa", .Filter = "Pessoa.Id = :Pessoa_Id"},
                               {
                                   {.FieldName = "Id", .Origin = "Pessoa.Id", .DataType = ftInteger, .Flags = ffKey},
                                   {.FieldName = "AtivoWeb",
                                    .Origin = "Pessoa.AtivoWeb",
                                    .DataType = ftInteger,
                                    .Flags = ffModify | ffHistory},
                               });
    pessoa.Params().Add(QStringLiteral("Pessoa_Id")).setValue(Pessoa_Id);
    pessoa.Open();
    // An unknown Id stops here, before Edit is asked to work on a dataset without a row.
    if (pessoa.IsEmpty())
        throw Exception(QStringLiteral("Pessoa não cadastrada ou indisponível: %1").arg(Pessoa_Id));
    pessoa.Edit();
    pessoa.FieldByName("AtivoWeb").setAsInteger(Ativo ? 1 : 0);
    pessoa.Post();
    // The value is fetched again by its own query instead of from the dataset's buffer, so the
    // result speaks of what the database holds after the Post.
    const Variant gravado =
        KyScalar(Conexao, QStringLiteral("SELECT AtivoWeb FROM Pessoa WHERE Id = :Id"), {{"Id", Pessoa_Id}});
    // Null is taken as 0: after an activation it gives false, after a deactivation true.
    const int v = gravado.isNullOrUnassigned() ? 0 : gravado.toInt();
    return Ativo ? v != 0 : v != 1;
}

TConfigAtivacaoWeb LerConfigAtivacaoWeb()
{
    TConfigLocal& c = GetConfigLocal();
    TConfigAtivacaoWeb config;
    config.Smtp.Servidor = c.ReadString(KServidor).trimmed();
    // 587 serves when no port was set; 1 to 65535 are the valid TCP port numbers.
    config.Smtp.Porta = c.ReadInteger(KPorta, 587, 1, 65535);
    config.Smtp.Usuario = c.ReadString(KUsuario).trimmed();
    // Unlike the other texts the password is not trimmed, since a space at either end may belong
    // to it.
    config.Smtp.Senha = TConfigLocal::DecodePassword(c.ReadString(KSenha));
    config.Smtp.Certificados = c.ReadString(KCertificados).trimmed();
    // The user and password of this server travel only over a verified TLS session.
    config.Smtp.ExigirTls = true;
    config.RemetenteEmail = c.ReadString(QStringLiteral("AtivacaoWebRemetenteEmail")).trimmed();
    config.RemetenteNome = c.ReadString(QStringLiteral("AtivacaoWebRemetenteNome")).trimmed();
    config.Empresa = c.ReadString(QStringLiteral("AtivacaoWebEmpresa")).trimmed();
    config.EmailContato = c.ReadString(QStringLiteral("AtivacaoWebEmailContato")).trimmed();
    config.TelefoneSAC = c.ReadString(QStringLiteral("AtivacaoWebTelefoneSAC")).trimmed();
    config.Site = c.ReadString(QStringLiteral("AtivacaoWebSite")).trimmed();
    config.Assinatura = c.ReadString(QStringLiteral("AtivacaoWebAssinatura")).trimmed();
    return config;
}

void GravarSenhaAtivacaoWeb(const QString& Senha)
{
    // An empty password is stored as an empty text and not as the protected form of one, which
    // clears the setting.
    GetConfigLocal().WriteString(KSenha, Senha.isEmpty() ? QString() : ProtectText(Senha));
}

QStringList CorpoAtivacaoWeb(const TConfigAtivacaoWeb& Config, const QString& Nome)
{
    // The empty entries are the blank lines between paragraphs. A setting left empty still takes
    // its line, so the number of lines does not depend on the configuration.
    return {
        QStringLiteral("Prezado(a) ") + Nome + QLatin1Char(','),
        QStringLiteral("Seu cadastro já se encontra ativado em nossos sistemas."),
        QString(),
        QStringLiteral("Se você se lembra de sua senha, basta entrar no sistema e digitar seu CPF e sua senha."),
        QStringLiteral("Para recadastrar sua senha entre em nosso sistema e solicite nova senha clicando no botão "
                       "\"Esqueci minha senha\" e após digite o seu CPF e em instantes você receberá um e-mail "
                       "solicitando o recadastramento de sua senha."),
        QString(),
        QStringLiteral("Qualquer dúvida entre em contato conosco pelo e-mail ") + Config.EmailContato
            + QStringLiteral(" ou pelo nosso SAC ") + Config.TelefoneSAC,
        QString(),
        QStringLiteral("Atenciosamente,"),
        Config.Site,
        QString(),
        Config.Assinatura,
        QStringLiteral("Central de Atendimento ao Cliente"),
        Config.TelefoneSAC,
        Config.EmailContato,
    };
}

TKyMensagemEmail MensagemAtivacaoWeb(const TConfigAtivacaoWeb& Config, const QString& Nome, const QString& Email)
{
    // Without a sender no message is built; the other settings may be empty and then leave gaps in
    // the text.
    if (Config.RemetenteEmail.isEmpty())
        throw Exception(QStringLiteral("O remetente do e-mail de ativação não está configurado nesta estação."));
    TKyMensagemEmail m;
    m.De = {Config.RemetenteNome, Config.RemetenteEmail};
    m.Para = {{Nome, Email.trimmed()}};
    m.Assunto = QStringLiteral("Ativação de cadastro [") + Config.Empresa + QLatin1Char(']');
    m.Corpo = CorpoAtivacaoWeb(Config, Nome).join(QLatin1Char('\n'));
    return m;
}

void EnviarEmailAtivacaoWeb(const TConfigAtivacaoWeb& Config, const QString& Nome, const QString& Email)
{
    // The message is built before the connection is opened, so a missing sender raises its
    // exception without the server being contacted.
    const TKyMensagemEmail mensagem = MensagemAtivacaoWeb(Config, Nome, Email);
    TKySmtpCliente cliente(Config.Smtp);
    cliente.Conectar();
    cliente.Enviar(mensagem);
    cliente.Desconectar();
}
