/*
 * Owns the program's shared database connections and the helpers that work on them. The TDM
 * constructor wires queries, session events and tracing; DataModuleCreate then repeats
 * ConectarBancoDados until the main and the read connection are open, and only afterwards reads
 * parameters and checks for an update. From then on a timer pings both connections and reconnects
 * them. Further connections open on demand, those for reports and FDConexaoMysqlLeitura from the
 * data ConectarBancoDados last kept. The remaining helpers move text and data sets to and from
 * files, fill in templates, and run SQL over data sets in an in-memory SQLite database.
 */
#include "DataModule.h"

#include "Exception.h"
#include "Formats.h"
#include "KyCodePage.h"
#include "KyDBClient.h"
#include "KyIniFile.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "KySysUtils.h"
#include "KyWaitDlg.h"
#include "OsFile.h"
#include "uAtualizacao.h"
#include "ReportTemplate.h"
#include "uConfigLocal.h"
#include "uFormAtualizacao.h"
#include "uParametro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <QElapsedTimer>
#include <QScopeGuard>

#include <algorithm>
#include <chrono>
#include <future>
#include <utility>

// Set by the constructor and cleared by the destructor of the one TDM that may exist at a time.
TDM* DM = nullptr;

namespace {

const QString SConectando = QStringLiteral("Conectando ao banco de dados em %s...");
// How long the servers may take to answer before the connecting message shows.
constexpr int EsperaMensagemConexaoMs = 300;

// Keep-alive intervals: every 3 s while the servers answer, backing off to a minute while not.
constexpr int KeepAliveMs = 3000;
// Doubling from 3 s gives 6, 12, 24 and 48 s; the next step would be 96 s and is held at this
// limit.
constexpr int KeepAliveMaxMs = 60000;

// The workstation's time limits of the server's connection: a hung server or a cut network ends
// a statement with the lost connection (and the keep-alive's message) instead of an endless wait.
void aplicarTemposLimite(SqlConnectionParams& p, TServidor servidor)
{
    TConfigLocal& cfg = GetConfigLocal();
    p.readTimeoutSeconds = cfg.TempoLimiteLeitura(servidor);
    p.writeTimeoutSeconds = cfg.TempoLimiteEscrita(servidor);
}

void aplicarTemposLimite(TKyZConnection& c, TServidor servidor)
{
    // Works on a copy of the current settings and stores it back, so host, user and the other
    // settings stay as they are.
    SqlConnectionParams p = c.params();
    aplicarTemposLimite(p, servidor);
    c.setParams(p);
}

// Opens the main and the read connection at once, each handshake on a thread of its own; the
// message shows only while the servers are slow to answer, so a quick start-up draws no window
// for it. What a connection runs once open (its AfterConnect) runs here, on this thread, in order;
// the main connection's refusal is raised first.
void abrirJuntas(TKyZConnection& principal, TKyZConnection& leitura, TKyWaitDlg& wait)
{
    // Connect would run these handlers on the worker thread, yet they reopen a query and call the
    // user interface. They are taken off here and called by hand further down.
    auto depoisPrincipal = std::exchange(principal.AfterConnect, nullptr);
    auto depoisLeitura = std::exchange(leitura.AfterConnect, nullptr);
    // Puts the handlers back also when a connection fails; otherwise the next attempt would find
    // none and the sector query would stay closed.
    auto devolver = qScopeGuard([&] {
        principal.AfterConnect = depoisPrincipal;
        leitura.AfterConnect = depoisLeitura;
    });
    // A future of std::async waits for its thread when destroyed. So if the main connection fails,
    // this function still ends only after the other handshake has, and since the guard above was
    // declared earlier, the handlers return only when both threads are done.
    auto abertaPrincipal = std::async(std::launch::async, [&principal] { principal.Connect(); });
    auto abertaLeitura = std::async(std::launch::async, [&leitura] { leitura.Connect(); });
    QElapsedTimer relogio;
    relogio.start();
    // Waiting in steps of 10 ms leaves this thread able to show and update the message. The clock
    // runs over both waits, so the message appears 300 ms after the start, whichever server is
    // late.
    for (auto* aberta : {&abertaPrincipal, &abertaLeitura})
        while (aberta->wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            if (!wait.Visible() && relogio.elapsed() >= EsperaMensagemConexaoMs)
                wait.Show(SConectando, {principal.HostName()});
            if (wait.Visible())
                wait.Update(false);
        }
    // get() raises here what Connect threw on its thread. When only the read connection fails, the
    // main one has already run its handler and stays open until conectar closes it at the next
    // attempt.
    abertaPrincipal.get();
    if (depoisPrincipal)
        depoisPrincipal(principal);
    abertaLeitura.get();
    if (depoisLeitura)
        depoisLeitura(leitura);
}

} // namespace

const std::vector<TPerfilConexao>& PerfisConexao()
{
    // Finding one of these files beside the program is enough to make ConectarBancoDados ask for a
    // profile instead of using the workstation's settings.
    static const std::vector<TPerfilConexao> perfis = {
        {QStringLiteral("Homologação 170"), QStringLiteral("Homologacao_170.ini")},
        {QStringLiteral("Homologação 53"), QStringLiteral("Homologacao_53.ini")},
        {QStringLiteral("Homologação 54"), QStringLiteral("Homologacao_54.ini")},
        {QStringLiteral("Homologação 55"), QStringLiteral("Homologacao_55.ini")},
        {QStringLiteral("Homologação 220"), QStringLiteral("Homologacao_220.ini")},
    };
    return perfis;
}

TDM::TDM(QObject* owner) : QObject(owner)
{
    // Checked before DM is assigned, so a second creation fails and leaves the first instance in
    // place.
    if (DM)
        throw Exception(QStringLiteral("O objeto DM já foi criado."));
    DM = this;
    for (TKyZConnection* c : {&Connection, &ConnectionLeitura}) {
        // With this level a new SELECT inside an open transaction sees what others have committed
        // since; MySQL's default would keep showing the first snapshot.
        c->setTransactIsolationLevel(TransactionIsolation::ReadCommitted);
        SqlConnectionParams p = c->params();
        p.characterSet = QStringLiteral("utf8mb4");
        c->setParams(p);
        connectTrace(*c);
    }
    {
        // The outside finance system's tables keep cp850; the connection speaks what the data
        // layer sends and reads (UTF-8), and the server converts to and from the tables' own.
        SqlConnectionParams p = ConnectionVizo.params();
        p.characterSet = QStringLiteral("utf8mb4");
        ConnectionVizo.setParams(p);
        ConnectionVizo.setTransactIsolationLevel(TransactionIsolation::ReadCommitted);
    }
    // The reports and queries read there only: a user may cancel any of its statements.
    ConnectionLeitura.setReadingOnly(true);
    ZMisc.setConnection(&Connection);
    ZMiscLeitura.setConnection(&ConnectionLeitura);
    GetParametro().setConnection(&Connection);

    qrySetorResponsavel.setObjectName(QStringLiteral("qrySetorResponsavel"));
    qrySetorResponsavel.setConnection(&Connection);
    qrySetorResponsavel.addSQL(QStringLiteral("SELECT Id, Codigo, Nome FROM Seccionamento"));
    // A null Id switches the filter off, so the one statement serves both the full list and the
    // single section.
    qrySetorResponsavel.addSQL(QStringLiteral("WHERE :Id IS NULL OR Id = :Id"));
    qrySetorResponsavel.addSQL(QStringLiteral("ORDER BY Nome"));
    // Runs at every opening, so closing and reopening the query is all it takes to follow a change
    // of section or of the restriction.
    qrySetorResponsavel.BeforeOpen = [this](DataSet&) {
        Param& id = qrySetorResponsavel.ParamByName(QStringLiteral("Id"));
        if (!RestringirSetor())
            id.Clear();
        else
            id.setAsInteger(GetSession().GetAsInteger("Seccionamento_Id"));
    };

    // The sector query is reopened at each connection, since its rows may come from another server
    // or database.
    Connection.AfterConnect = [this](SqlConnection&) {
        if (OnMostraBaseDados)
            OnMostraBaseDados();
        qrySetorResponsavel.Close();
        qrySetorResponsavel.Open();
    };
    ConnectionLeitura.AfterConnect = [this](SqlConnection&) {
        if (OnMostraBaseDados)
            OnMostraBaseDados();
    };

    TmrKeepAlive.setInterval(KeepAliveMs);
    TmrKeepAlive.setSingleShot(false);
    connect(&TmrKeepAlive, &QTimer::timeout, this, &TDM::TmrKeepAliveTimer);

    TKySession& session = GetSession();
    FEventos.Ligar(session.OnGetText, [this](TKySession&, const QString& name, QString& text) {
        // The server's clock, never a stored value.
        if (name.compare(QLatin1String("SQLDate"), Qt::CaseInsensitive) == 0)
            text = DateToStr(ZMisc.Date());
        else if (name.compare(QLatin1String("SQLTime"), Qt::CaseInsensitive) == 0)
            text = TimeToStr(ZMisc.Time());
        else if (name.compare(QLatin1String("SQLDateTime"), Qt::CaseInsensitive) == 0)
            text = DateTimeToStr(ZMisc.DateTime());
    });
    // A new Seccionamento_Id refreshes the sector query and is not passed on to OnSessaoAlterada;
    // other names are. While disconnected nothing is reopened, because AfterConnect will open the
    // query anyway.
    FEventos.Ligar(session.OnChange, [this](TKySession&, const QString& name) {
        if (name.compare(QLatin1String("Seccionamento_Id"), Qt::CaseInsensitive) == 0) {
            if (Connection.Connected()) {
                qrySetorResponsavel.Close();
                qrySetorResponsavel.Open();
            }
        } else if (OnSessaoAlterada) {
            OnSessaoAlterada(name);
        }
    });
}

TDM::~TDM()
{
    TmrKeepAlive.stop();
    // The query closes before the connection it reads from.
    qrySetorResponsavel.Close();
    Connection.Disconnect();
    if (DM == this)
        DM = nullptr;
}

void TDM::DataModuleCreate()
{
    // Until both main connections are open: on failure the error, then the settings dialog;
    // Cancel there ends the program before any window.
    while (!(Connection.Connected() && ConnectionLeitura.Connected())) {
        // An abort is let through untouched; any other error is shown and answered with the
        // settings dialog, whose acceptance leads to a new attempt. A missing dialog handler
        // counts as Cancel.
        try {
            ConectarBancoDados();
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& e) {
            if (OnErro)
                OnErro(e);
            if (!OnExecutarBancoDadosDlg || !OnExecutarBancoDadosDlg()) {
                if (OnTerminar)
                    OnTerminar();
                // Ends the start-up without a second message, as the cause has already gone to
                // OnErro.
                throw EAbort();
            }
        }
    }
    // From here on the steps need open connections. They stand outside the loop's handler, so a
    // missing parameter goes to the caller and does not bring up the settings dialog.
    ReportSetTemplateFolder(GetConfigLocal().PastaModelosImpressao());
    LerParametrosAtualizacao();
    if (GetConfigLocal().AtualizacaoAtiva())
        VerificaAtualizacao();
}

// The values read are dropped: the calls serve to raise the error for a name missing from
// Parametro before the update check starts. An empty value passes.
void TDM::LerParametrosAtualizacao()
{
    // Both must be configured for the section; the update window reads the address itself.
    GetParametro().AsString(QStringLiteral("UrlBaseAtualizacaoRetaguarda"));
    GetParametro().AsString(QStringLiteral("NomeArquivoZipAtualizacaoRetaguarda"));
}

void TDM::VerificaAtualizacao()
{
    // A handler set here replaces the built-in check completely, including the decision to end the
    // program.
    if (OnVerificaAtualizacao) {
        OnVerificaAtualizacao();
        return;
    }
    // The source is a pair of functions, so the published version and the address are read when
    // the check asks for them, not at this point.
    const TFonteAtualizacao fonte{
        [this] { return LerVersaoPublicada(&Connection); },
        [] { return GetParametro().AsString(QStringLiteral("UrlBaseAtualizacaoRetaguarda")); }};
    const bool terminar = ExecutarVerificacaoAtualizacao(
        fonte, TAtualizacaoContexto::Padrao(), [](const QString& versao) { GetConfigLocal().setSVersaoTS(versao); });
    if (terminar && OnTerminar)
        OnTerminar();
}

// The connection's settings for the next opening (both open together in abrirJuntas).
void TDM::conectar(TKyZConnection& c, const QString& host, const QString& banco, int porta, const QString& usuario,
                   const QString& senha, TKyWaitDlg&)
{
    c.Disconnect();
    SqlConnectionParams p = c.params();
    p.host = host;
    // A socket left from earlier settings could take the place of the host. A port of 0 or less,
    // as an absent key gives, becomes 3306, the default of MySQL.
    p.socket.clear();
    p.database = banco;
    p.port = porta > 0 ? porta : 3306;
    p.user = usuario;
    p.password = senha;
    p.characterSet = QStringLiteral("utf8mb4");
    c.setParams(p);
}

void TDM::ConectarBancoDados()
{
    TKyWaitDlg wait;
    // Must come before conectar, which starts from the settings it finds on the connection and so
    // carries these limits along.
    aplicarTemposLimite(Connection, TServidor::Principal);
    aplicarTemposLimite(ConnectionLeitura, TServidor::Leitura);
    const QString folder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() + QLatin1Char('/');
    std::vector<TPerfilConexao> present;
    for (const TPerfilConexao& p : PerfisConexao()) {
        if (QFile::exists(folder + p.FileName))
            present.push_back(p);
    }
    if (!present.empty()) {
        QStringList captions;
        for (const TPerfilConexao& p : present)
            captions << p.Caption;
        const int chosen = OnEscolherPerfil ? OnEscolherPerfil(captions) : -1;
        // Without a choice it returns before anything is disconnected; the caller learns of it
        // from Connected.
        if (chosen < 0 || chosen >= int(present.size()))
            return;
        // The profile keys as installations have always written them (SQLServidor beside the
        // ...Padrao keys of the rest).
        TIniFile ini(folder + present[std::size_t(chosen)].FileName);
        const QString s = QStringLiteral("ConfigPadrao");
        DadosConexao.SQLServidor = ini.ReadString(s, QStringLiteral("SQLServidor"), QString());
        DadosConexao.SQLBanco = ini.ReadString(s, QStringLiteral("SQLBancoPadrao"), QString());
        DadosConexao.SQLPorta = ini.ReadInteger(s, QStringLiteral("SQLPortaPadrao"), 0);
        DadosConexao.SQLUsuario = ini.ReadString(s, QStringLiteral("SQLUsuarioPadrao"), QString());
        DadosConexao.SQLSenha =
            TConfigLocal::DecodePassword(ini.ReadString(s, QStringLiteral("SQLSenhaPadrao"), QString()));
        const TIniConexao& d = DadosConexao;
        // With a profile both connections go to the same server; without one, each has its own
        // settings.
        conectar(Connection, d.SQLServidor, d.SQLBanco, d.SQLPorta, d.SQLUsuario, d.SQLSenha, wait);
        conectar(ConnectionLeitura, d.SQLServidor, d.SQLBanco, d.SQLPorta, d.SQLUsuario, d.SQLSenha, wait);
        abrirJuntas(Connection, ConnectionLeitura, wait);
        // The profile gives server, database and port of the reports, but the account still comes
        // from the workstation's settings, so reports do not run under the profile's user.
        const TConexaoConfig conta = GetConfigLocal().ContaRelatorio();
        DadosRelatorio = {d.SQLServidor, d.SQLBanco, d.SQLPorta, conta.Usuario, conta.Senha};
    } else {
        TConfigLocal& cfg = GetConfigLocal();
        const TConexaoConfig w = cfg.Conexao(TServidor::Principal);
        conectar(Connection, w.Servidor, w.Banco, w.Porta, w.Usuario, w.Senha, wait);
        const TConexaoConfig r = cfg.Conexao(TServidor::Leitura);
        conectar(ConnectionLeitura, r.Servidor, r.Banco, r.Porta, r.Usuario, r.Senha, wait);
        abrirJuntas(Connection, ConnectionLeitura, wait);
        // Keeps the read connection's data, not the main one's: FDConexaoMysqlLeitura opens from
        // it.
        DadosConexao = {r.Servidor, r.Banco, r.Porta, r.Usuario, r.Senha};
        const TConexaoConfig conta = cfg.ContaRelatorio();
        DadosRelatorio = {conta.Servidor, conta.Banco, conta.Porta, conta.Usuario, conta.Senha};
    }
    // It may still point to the previous server. Once closed, it is reopened by ConexaoRelatorio
    // with the new data.
    if (m_relConnection)
        m_relConnection->Disconnect();
    wait.Close();
    // Undoes the longer interval that a past outage may have left.
    TmrKeepAlive.setInterval(KeepAliveMs);
    TmrKeepAlive.start();
}

void TDM::ConexaoBancoQuarvo(bool conectar)
{
    // Closes in either case, so a call with true picks up changed settings and a call with false
    // just disconnects.
    ConnectionVizo.Disconnect();
    if (!conectar)
        return;
    const TConexaoConfig v = GetConfigLocal().Conexao(TServidor::Vizo);
    SqlConnectionParams p = v.Aplicar(ConnectionVizo.params());
    aplicarTemposLimite(p, TServidor::Vizo);
    ConnectionVizo.setParams(p);
    ConnectionVizo.Connect();
}

TKyZConnection& TDM::FDConexaoMysqlLeitura()
{
    if (!m_fdConnection) {
        m_fdConnection = std::make_unique<TKyZConnection>();
        connectTrace(*m_fdConnection);
    }
    TKyZConnection& c = *m_fdConnection;
    // Connected alone does not prove that the server still answers, so the ping decides whether
    // the open connection is handed out again.
    if (c.Connected() && c.Ping())
        return c;
    SqlConnectionParams p;
    p.host = DadosConexao.SQLServidor;
    p.database = DadosConexao.SQLBanco;
    p.port = DadosConexao.SQLPorta > 0 ? DadosConexao.SQLPorta : 3306;
    p.user = DadosConexao.SQLUsuario;
    p.password = DadosConexao.SQLSenha;
    aplicarTemposLimite(p, TServidor::Leitura);
    c.setParams(p);
    // Autocommit and reconnection on use, a few attempts only.
    for (int attempt = 1;; ++attempt) {
        try {
            c.Reconnect();
            return c;
        } catch (const ESqlError& e) {
            // The first and second lost connection go round again at once; the third is raised,
            // and so is any other error straight away, since repeating it would not help.
            if (attempt >= 3 || !e.ConnectionLost())
                throw;
        }
    }
}

TKyZConnection& TDM::ConexaoRelatorio()
{
    // Without an account of its own a report is refused; it does not fall back on the program's
    // user.
    if (DadosRelatorio.SQLUsuario.isEmpty())
        throw Exception(QStringLiteral("A conta de banco de dados dos relatórios não está configurada nesta estação "
                                       "(SQLRelatorioUsuario e SQLRelatorioSenha)."));
    if (!m_relConnection) {
        m_relConnection = std::make_unique<TKyZConnection>();
        connectTrace(*m_relConnection);
        // Defence beside the account's grants: nothing its session runs can write.
        m_relConnection->AfterConnect = [](SqlConnection& c) {
            c.ExecuteDirect(QStringLiteral("SET SESSION TRANSACTION READ ONLY"));
        };
    }
    TKyZConnection& c = *m_relConnection;
    if (c.Connected() && c.Ping())
        return c;
    SqlConnectionParams p = c.params();
    p.host = DadosRelatorio.SQLServidor;
    p.socket.clear();
    p.database = DadosRelatorio.SQLBanco;
    p.port = DadosRelatorio.SQLPorta > 0 ? DadosRelatorio.SQLPorta : 3306;
    p.user = DadosRelatorio.SQLUsuario;
    p.password = DadosRelatorio.SQLSenha;
    p.characterSet = QStringLiteral("utf8mb4");
    aplicarTemposLimite(p, TServidor::Leitura);
    c.setParams(p);
    c.Reconnect();
    return c;
}

std::unique_ptr<TKyZReadOnlyQuery> TDM::CriarROQuery()
{
    auto q = std::make_unique<TKyZReadOnlyQuery>();
    q->setConnection(&Connection);
    return q;
}

std::unique_ptr<TKyZQuery> TDM::CriarQuery()
{
    auto q = std::make_unique<TKyZQuery>();
    q->setConnection(&Connection);
    return q;
}

std::unique_ptr<TKyZReadOnlyQuery> TDM::CriarFDQuery()
{
    auto q = std::make_unique<TKyZReadOnlyQuery>();
    // Fetching the connection may open or reopen it, so a connection error can surface on creating
    // the query.
    q->setConnection(&FDConexaoMysqlLeitura());
    return q;
}

TKyZConnection& TDM::ConexaoMySQL(TKyZConnection& conexao)
{
    return Connection.HostName() == ConnectionLeitura.HostName() ? Connection : conexao;
}

void TDM::keepAlive(TKyZConnection& c, TKyZMisc& misc)
{
    // A long statement is running on it: the server is alive.
    if (c.Busy())
        return;
    // An answered ping is followed by an empty statement, so that the session also shows activity
    // as a query.
    if (c.Ping()) {
        // A statement inside the program's open transaction would belong to it: leave it be.
        if (!c.InTransaction())
            misc.Execute(QStringLiteral("DO 0;"));
        return;
    }
    // Reached when the ping went unanswered. A failure here passes to TmrKeepAliveTimer, which
    // slows down its rounds.
    c.Reconnect();
}

void TDM::TmrKeepAliveTimer()
{
    // Stopped for the whole round, including the time OnErro may keep a message open, so that
    // rounds do not overlap. A failure of the main connection skips the read connection until the
    // next round.
    TmrKeepAlive.stop();
    try {
        keepAlive(Connection, ZMisc);
        keepAlive(ConnectionLeitura, ZMiscLeitura);
        m_outageShown = false;
        TmrKeepAlive.setInterval(KeepAliveMs);
    } catch (const Exception& e) {
        TmrKeepAlive.setInterval(std::min(TmrKeepAlive.interval() * 2, KeepAliveMaxMs));
        // One outage gives one message; the flag falls back when a later round reaches both
        // servers.
        if (!m_outageShown) {
            m_outageShown = true;
            if (OnErro)
                OnErro(e);
        }
    }
    TmrKeepAlive.start();
}

void TDM::connectTrace(TKyZConnection& c)
{
    // The switch is tested at each statement, so the trace goes on and off without touching the
    // connections.
    c.OnTrace = [this](const QString& sql) {
        if (m_traceOn)
            trace(sql);
    };
}

void TDM::setSQLMonitorAtivo(bool ativo)
{
    m_traceOn = ativo;
}

void TDM::trace(const QString& sql)
{
    const QString name = GetConfigLocal().SQLMonitor().trimmed();
    if (name.isEmpty())
        return;
    // The statements name tables and users: the file is the owner's alone, and a link planted at
    // its name is not followed.
    QFile f;
    QString erro;
    if (!osOpenAppendOwnerOnly(f, name, erro))
        return;
    // A statement the disk takes only part of is cut off again; the trace stops and says so once.
    const QString causa = osAppendAll(
        f, StringToWin1252(sql + QStringLiteral("\r\n") + QString(80, QLatin1Char('-')) + QStringLiteral("\r\n")));
    if (!causa.isEmpty()) {
        // Switched off before OnErro, so that statements run while the message is handled do not
        // try the failed file again.
        m_traceOn = false;
        if (OnErro)
            OnErro(EInOutError(
                QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2. O monitor de SQL foi desligado.")
                    .arg(QDir::toNativeSeparators(name), causa)));
    }
}

void TDM::SalvarArquivo(const QString& arquivo, const QString& conteudo)
{
    QString text = conteudo;
    // The pair is replaced first; the other way round each "\r\n" would count as two line ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // A final line end closes the last line and does not begin another: "a\n" is one line, "a\n\n"
    // is two, and an empty text gives an empty file.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += StringToWin1252(l) + "\r\n";
    OsSaveFile f(arquivo);
    // A short write counts as a failure as much as an error in opening or committing.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, f.errorString()));
}

QString TDM::LerArquivo(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Não foi possível abrir o arquivo %1: %2").arg(arquivo, f.errorString()));
    QString text = Win1252ToString(f.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString out;
    // Each line gets its "\r\n" back, the last one too: a file holding "a\nb" reads as
    // "a\r\nb\r\n".
    for (const QString& l : lines)
        out += l + QStringLiteral("\r\n");
    return out;
}

QString TDM::SubstituiCampo(const QString& texto, const QString& campo, const QString& dado)
{
    // For the field Total the marker is "<#Total>".
    return ReplaceAllText(texto, QStringLiteral("<#") + campo + QLatin1Char('>'), dado);
}

QString TDM::SubstituiCampos(const QString& texto, const TKyZReadOnlyQuery& ds)
{
    QString out = texto;
    // The displayed text is used, so numbers and dates appear in the template as the field formats
    // them.
    for (int i = 0; i < ds.FieldCount(); ++i)
        out = SubstituiCampo(out, ds.FieldAt(i).FieldName(), ds.FieldAt(i).DisplayText());
    return out;
}

namespace {

// The size in bytes the platform reports for a field's value, which the fixed-width files of
// the bank remittances are laid out by.
int dataSize(const Field& f)
{
    // A text field of size 10 gives 11, a wide one 22. DataSetToFile takes one off again, which
    // leaves the plain text field its 10 columns.
    switch (f.DataType()) {
    case ftString:
    case ftFixedChar: return f.Size() + 1;
    case ftWideString:
    case ftFixedWideChar: return (f.Size() + 1) * 2;
    case ftSmallint:
    case ftWord:
    case ftBoolean: return 2;
    case ftInteger:
    case ftAutoInc:
    case ftDate:
    case ftTime: return 4;
    case ftFloat:
    case ftCurrency:
    case ftDateTime:
    case ftLargeint: return 8;
    case ftBCD:
    case ftFMTBcd: return 34;
    default: return 0;
    }
}

} // namespace

void TDM::DataSetToFile(DataSet& dataSet, const QString& fileName)
{
    DisabledControls quiet(dataSet, DisabledControls::RestoreCursor);
    QStringList lines;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) {
        QString line;
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            const Field& f = dataSet.FieldAt(i);
            const QString text = f.Text();
            const int width = dataSize(f) - 1;
            // Texts are filled up but not cut: an integer has 3 columns, so "7" gains two blanks
            // and "12345" is written whole. A type of size 0 gives a width of -1 and no padding.
            line += text.size() >= width ? text : PadRight(text, width, QLatin1Char(' '));
        }
        lines << line;
    }
    // SalvarArquivo drops one empty line at the end. The added line end is the one it drops, so a
    // last record whose line is empty still reaches the file.
    SalvarArquivo(fileName, lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

namespace {

// sqlite3_close refuses while statements are still open. The database must therefore be declared
// before the statements, so that they are destroyed first.
struct SqliteDb {
    sqlite3* db = nullptr;
    ~SqliteDb() { sqlite3_close(db); }
};
// Finalizing a null statement does nothing, so a failed prepare needs no special case.
struct SqliteStmt {
    sqlite3_stmt* st = nullptr;
    ~SqliteStmt() { sqlite3_finalize(st); }
};

QString sqliteQuote(const QString& name)
{
    // A quote inside the name is doubled: a"b becomes "a""b". This lets names with blanks or
    // reserved words serve as tables and columns.
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Declared types carry the field types through SQLite, so the result reads back typed.
QString declType(TFieldType t)
{
    // These names are read back by typeOfDecl, so both lists must change together. Not every type
    // returns as it went in: a boolean comes back as a large integer.
    if (isIntegerType(t) || t == ftBoolean)
        return QStringLiteral("INTEGER");
    if (isDecimalType(t))
        return QStringLiteral("MONEY");
    if (isFloatType(t))
        return QStringLiteral("REAL");
    // Dates and times are tested before isDateTimeType, which accepts them as well and would turn
    // both into DATETIME.
    if (t == ftDate)
        return QStringLiteral("DATE");
    if (t == ftTime)
        return QStringLiteral("TIME");
    if (isDateTimeType(t))
        return QStringLiteral("DATETIME");
    if (isBlobType(t))
        return QStringLiteral("BLOB");
    return QStringLiteral("TEXT");
}

TFieldType typeOfDecl(const QString& decl, int storage)
{
    const QString d = decl.toUpper();
    if (d == QLatin1String("INTEGER"))
        return ftLargeint;
    if (d == QLatin1String("MONEY"))
        return ftBCD;
    if (d == QLatin1String("REAL"))
        return ftFloat;
    if (d == QLatin1String("DATE"))
        return ftDate;
    if (d == QLatin1String("TIME"))
        return ftTime;
    if (d == QLatin1String("DATETIME"))
        return ftDateTime;
    if (d == QLatin1String("BLOB"))
        return ftBlob;
    if (!d.isEmpty())
        return ftMemo;
    // An expression such as COUNT(*) or a sum has no declared type, so the storage class of its
    // value in the first row decides.
    switch (storage) {
    case SQLITE_INTEGER: return ftLargeint;
    case SQLITE_FLOAT: return ftFloat;
    case SQLITE_BLOB: return ftBlob;
    default: return ftMemo;
    }
}

void check(int rc, sqlite3* db)
{
    // Stepping reports a row or the end through codes other than SQLITE_OK, so both are accepted
    // and the same check serves each kind of call.
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw Exception(QString::fromUtf8(sqlite3_errmsg(db)));
}

void bindValue(sqlite3_stmt* st, int index, const Field& f, const Variant& v)
{
    if (v.isNullOrUnassigned()) {
        sqlite3_bind_null(st, index);
        return;
    }
    const TFieldType t = f.DataType();
    if (isIntegerType(t) || t == ftBoolean) {
        sqlite3_bind_int64(st, index, v.toInt64());
    } else if (isFloatType(t) || isDecimalType(t)) {
        sqlite3_bind_double(st, index, v.toDouble());
    } else if (isDateTimeType(t)) {
        // Written with the year first, dates compare and sort correctly as text inside SQLite.
        const QString fmt = t == ftDate   ? QStringLiteral("yyyy-mm-dd")
                            : t == ftTime ? QStringLiteral("hh:nn:ss")
                                          : QStringLiteral("yyyy-mm-dd hh:nn:ss");
        const QByteArray s = FormatDateTime(fmt, v.toDateTime()).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes; they are gone at the end of this block,
        // before the statement is stepped.
        sqlite3_bind_text(st, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
    } else if (isBlobType(t)) {
        const QByteArray b = v.toBytes();
        sqlite3_bind_blob(st, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    } else {
        const QByteArray s = v.toString().toUtf8();
        sqlite3_bind_text(st, index, s.constData(), int(s.size()), SQLITE_TRANSIENT);
    }
}

Variant readValue(sqlite3_stmt* st, int c, TFieldType t)
{
    // Null is tested first, because the typed reads would turn it into 0 or an empty text.
    if (sqlite3_column_type(st, c) == SQLITE_NULL)
        return Variant::null();
    switch (t) {
    case ftLargeint: return Variant(static_cast<long long>(sqlite3_column_int64(st, c)));
    case ftFloat: return Variant(sqlite3_column_double(st, c));
    case ftBCD: return Variant(Currency::fromDouble(sqlite3_column_double(st, c)));
    case ftBlob:
        return Variant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)));
    default: break;
    }
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
    if (isDateTimeType(t)) {
        const QByteArray s = text.toLatin1();
        const std::string_view v(s.constData(), std::size_t(s.size()));
        // A text that does not parse, such as the result of a string operation on a date, is kept
        // as text instead of being lost.
        if (auto d = t == ftTime ? TDateTime::parseSqlTime(v) : TDateTime::parseSqlDateTime(v))
            return Variant(*d);
        return Variant(text);
    }
    return Variant(text);
}

} // namespace

// Copies each data set into a table named after its objectName, runs the statement over them and
// returns the rows as an independent data set; the database disappears on return. The object names
// have to differ, since a second table of the same name is refused.
std::unique_ptr<TKyClientDataSet> TDM::getQueryMemoria(const std::vector<DataSet*>& datasets, const QString& sql)
{
    try {
        SqliteDb mem;
        check(sqlite3_open(":memory:", &mem.db), mem.db);
        for (DataSet* ds : datasets) {
            QStringList cols, marks;
            std::vector<Field*> fields;
            for (int i = 0; i < ds->FieldCount(); ++i) {
                Field& f = ds->FieldAt(i);
                cols << sqliteQuote(f.FieldName()) + QLatin1Char(' ') + declType(f.DataType());
                marks << QStringLiteral("?");
                fields.push_back(&f);
            }
            const QByteArray create = (QStringLiteral("CREATE TABLE ") + sqliteQuote(ds->objectName())
                                       + QStringLiteral(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')'))
                                          .toUtf8();
            check(sqlite3_exec(mem.db, create.constData(), nullptr, nullptr, nullptr), mem.db);
            SqliteStmt insert;
            const QByteArray ins = (QStringLiteral("INSERT INTO ") + sqliteQuote(ds->objectName())
                                    + QStringLiteral(" VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'))
                                       .toUtf8();
            // Prepared once per data set and reused for all its records.
            check(sqlite3_prepare_v2(mem.db, ins.constData(), int(ins.size()), &insert.st, nullptr), mem.db);
            DisabledControls quiet(*ds, DisabledControls::RestoreCursor);
            for (ds->First(); !ds->Eof(); ds->Next()) {
                // SQLite numbers parameters from 1 but result columns from 0, hence the + 1 here
                // and none in readValue.
                for (std::size_t k = 0; k < fields.size(); ++k)
                    bindValue(insert.st, int(k) + 1, *fields[k], fields[k]->Value());
                check(sqlite3_step(insert.st), mem.db);
                // A stepped statement accepts new values only after a reset. Old values need no
                // clearing, because bindValue sets every column, nulls included.
                sqlite3_reset(insert.st);
            }
        }
        auto result = std::make_unique<TKyClientDataSet>();
        // A blank statement gives a data set without fields, but only after the tables were
        // filled, so an error in the data still shows.
        if (sql.trimmed().isEmpty())
            return result;
        SqliteStmt query;
        const QByteArray text = sql.toUtf8();
        std::vector<std::vector<Variant>> rows;
        std::vector<TFieldType> types;
        // Errors of the caller's statement get a prefix of their own inside the outer one: "falha
        // na função getQueryMemoria: ESQLiteError: " and then SQLite's message.
        try {
            check(sqlite3_prepare_v2(mem.db, text.constData(), int(text.size()), &query.st, nullptr), mem.db);
            const int n = sqlite3_column_count(query.st);
            // The first step comes before the fields are defined, because the storage class of a
            // value can be asked only while a row is current. Without rows, undeclared columns
            // become text.
            int rc = sqlite3_step(query.st);
            check(rc, mem.db);
            types.resize(std::size_t(n));
            for (int c = 0; c < n; ++c) {
                const char* decl = sqlite3_column_decltype(query.st, c);
                types[std::size_t(c)] = typeOfDecl(decl ? QString::fromUtf8(decl) : QString(),
                                                   rc == SQLITE_ROW ? sqlite3_column_type(query.st, c) : SQLITE_TEXT);
                result->FieldDefs().Add(QString::fromUtf8(sqlite3_column_name(query.st, c)), types[std::size_t(c)]);
            }
            // Starts with the row already fetched above, so the next step comes at the end of the
            // body.
            while (rc == SQLITE_ROW) {
                std::vector<Variant> row;
                for (int c = 0; c < n; ++c)
                    row.push_back(readValue(query.st, c, types[std::size_t(c)]));
                rows.push_back(std::move(row));
                rc = sqlite3_step(query.st);
                check(rc, mem.db);
            }
        } catch (const Exception& e) {
            throw Exception(QStringLiteral("ESQLiteError: ") + e.message());
        }
        result->CreateDataSetFrom(std::move(rows));
        return result;
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("falha na função getQueryMemoria: ") + e.message());
    }
}
