#pragma once

#include "KyConfig.h"
#include "SqlConnection.h"

#include <memory>

class TIniFile;

// The three servers the system works with: the main (write) server, the read replica and the
// database of the outside finance system.
enum class TServidor { Principal, Leitura, Vizo };

// Connection data of one server as the settings give it.
struct TConexaoConfig {
    QString Servidor;
    QString Banco;
    int Porta = 0;
    QString Usuario;
    QString Senha;

    // The connection's parameters with this server, database, port (3306 when none) and login.
    SqlConnectionParams Aplicar(SqlConnectionParams p) const
    {
        p.host = Servidor;
        p.database = Banco;
        p.port = Porta > 0 ? Porta : 3306;
        p.user = Usuario;
        p.password = Senha;
        return p;
    }
};

// The workstation's settings file: the program's path with ".ini", section "ConfigPadrao" (or,
// when the program's folder cannot be written, a file of the same name in the user's
// configuration folder). Working keys fall back to their "...Padrao" keys. Passwords are kept
// protected (platform/os/DataProtection); the hexadecimal form of earlier installations is still
// read and is replaced by the protected form when written again.
class TConfigLocal : public TKyConfig {
    Q_OBJECT
public:
    explicit TConfigLocal(QObject* owner = nullptr, const QString& fileName = QString());
    ~TConfigLocal() override;

    QString FileName() const;
    QString SectionName() const { return QStringLiteral("ConfigPadrao"); }

    QString SQLServidorPadrao();
    void setSQLServidorPadrao(const QString& v);
    QString SQLBancoPadrao();
    void setSQLBancoPadrao(const QString& v);
    int SQLPortaPadrao();
    void setSQLPortaPadrao(int v);
    QString SQLUsuarioPadrao();
    void setSQLUsuarioPadrao(const QString& v);
    QString SQLSenhaPadrao();
    void setSQLSenhaPadrao(const QString& v);
    QString SQLServidor();
    void setSQLServidor(const QString& v);
    QString SQLBanco();
    void setSQLBanco(const QString& v);
    int SQLPorta();
    void setSQLPorta(int v);
    QString SQLUsuario();
    void setSQLUsuario(const QString& v);
    QString SQLSenha();
    void setSQLSenha(const QString& v);

    QString SQLLeituraServidorPadrao();
    void setSQLLeituraServidorPadrao(const QString& v);
    QString SQLLeituraBancoPadrao();
    void setSQLLeituraBancoPadrao(const QString& v);
    int SQLLeituraPortaPadrao();
    void setSQLLeituraPortaPadrao(int v);
    QString SQLLeituraUsuarioPadrao();
    void setSQLLeituraUsuarioPadrao(const QString& v);
    QString SQLLeituraSenhaPadrao();
    void setSQLLeituraSenhaPadrao(const QString& v);
    QString SQLLeituraServidor();
    void setSQLLeituraServidor(const QString& v);
    QString SQLLeituraBanco();
    void setSQLLeituraBanco(const QString& v);
    int SQLLeituraPorta();
    void setSQLLeituraPorta(int v);
    QString SQLLeituraUsuario();
    void setSQLLeituraUsuario(const QString& v);
    QString SQLLeituraSenha();
    void setSQLLeituraSenha(const QString& v);

    QString SQLVizoServidorPadrao();
    void setSQLVizoServidorPadrao(const QString& v);
    QString SQLVizoBancoPadrao();
    void setSQLVizoBancoPadrao(const QString& v);
    int SQLVizoPortaPadrao();
    void setSQLVizoPortaPadrao(int v);
    QString SQLVizoUsuarioPadrao();
    void setSQLVizoUsuarioPadrao(const QString& v);
    QString SQLVizoSenhaPadrao();
    void setSQLVizoSenhaPadrao(const QString& v);
    QString SQLVizoServidor();
    void setSQLVizoServidor(const QString& v);
    QString SQLVizoBanco();
    void setSQLVizoBanco(const QString& v);
    int SQLVizoPorta();
    void setSQLVizoPorta(int v);
    QString SQLVizoUsuario();
    void setSQLVizoUsuario(const QString& v);
    QString SQLVizoSenha();
    void setSQLVizoSenha(const QString& v);

    // The working connection data of a server, and its default keys.
    TConexaoConfig Conexao(TServidor servidor);
    void setConexao(TServidor servidor, const TConexaoConfig& c);
    TConexaoConfig ConexaoPadrao(TServidor servidor);
    void setConexaoPadrao(TServidor servidor, const TConexaoConfig& c);

    // The account the stored reports' statements run with (keys SQLRelatorioUsuario and
    // SQLRelatorioSenha, the password kept protected), on the read server; empty when not set.
    TConexaoConfig ContaRelatorio();
    void setContaRelatorio(const QString& Usuario, const QString& Senha);

    // Seconds a registry's "Filtro SQL..." may run before the server ends it (key
    // TempoLimiteFiltroSQL, 1 to 3600, default 30).
    int TempoLimiteFiltroSQL();
    void setTempoLimiteFiltroSQL(int v);
    // Seconds a statement of a server's connection waits for its answer, or for sending to it,
    // before the connection counts as lost (keys <prefix>TempoLimiteLeitura and
    // <prefix>TempoLimiteEscrita, e.g. SQLLeituraTempoLimiteLeitura). The read server runs the
    // reports and long queries, so it waits longer.
    int TempoLimiteLeitura(TServidor servidor);
    int TempoLimiteEscrita(TServidor servidor);

    QString SQLMonitor();
    void setSQLMonitor(const QString& v);
    // The folder of the print templates (key PastaModelosImpressao); empty: the program's folder.
    QString PastaModelosImpressao();
    // The calculator the payment entry starts (key ProgCalculadora): an executable's path, run with
    // no arguments; empty: no calculator is offered.
    QString ProgCalculadora();
    void setProgCalculadora(const QString& v);
    QString ServidorAntifraude();
    void setServidorAntifraude(const QString& v);
    // The anti-fraud service's API token (key AntifraudeToken, kept protected as the passwords
    // are; empty when absent or unreadable) and the PEM file of the authority that issued its
    // certificate (key AntifraudeCertificados; empty: the system's store).
    QString AntifraudeToken();
    QString AntifraudeCertificados();
    // The service's address, token (protected) and authority in one go.
    void GravarAntifraude(const QString& Endereco, const QString& Token, const QString& Autoridade);
    bool AtualizacaoAtiva();
    QString ProgGpsEndereco();
    void setProgGpsEndereco(const QString& v);
    // The user's proxy: server, ":" and port; an empty text clears and disables it.
    QString ProxyEndereco();
    void setProxyEndereco(const QString& v);
    // The newest published version, set by the update check (memory only).
    QString SVersaoTS() const { return m_versaoTS; }
    void setSVersaoTS(const QString& v) { m_versaoTS = v; }

    // A stored password in either form (protected, or the hexadecimal text of earlier
    // installations) as its plain text; anything else reads as empty.
    static QString DecodePassword(const QString& stored);

protected:
    void DoRead(const QString& Ident, const QString& DefValue, QString& Value) override;
    void DoWrite(const QString& Ident, const QString& Value) override;

private:
    QString defaultText(const QString& key);
    int defaultInt(const QString& key);
    void setDefault(const QString& key, const QString& v);
    QString workingText(const QString& prefix, const QString& name);
    int workingPort(const QString& prefix);
    QString workingPassword(const QString& prefix);
    QString defaultPassword(const QString& prefix);

    std::unique_ptr<TIniFile> m_ini;
    QString m_versaoTS;
};

// The single instance, created on first use.
TConfigLocal& GetConfigLocal();
// Replaces the single instance's file (tests, and a program started from a read-only folder).
void SetConfigLocalFileName(const QString& fileName);
// Where the settings file of this program lives: beside the program when its folder can be
// written, else in the user's configuration folder (a copy of the installed file is taken there
// the first time).
QString ConfigLocalFileName();
