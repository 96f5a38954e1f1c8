#pragma once

#include "KyZConnection.h"
#include "KyZMisc.h"
#include "KyZQuery.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class DataSet;
class Exception;
class TKyClientDataSet;
class QWidget;

// The connection data the process-wide read connection uses (the profile's values, or the read
// connection's on the settings path).
struct TIniConexao {
    QString SQLServidor;
    QString SQLBanco;
    int SQLPorta = 0;
    QString SQLUsuario;
    QString SQLSenha;
};

// A connection profile file beside the program that an installation may hold.
struct TPerfilConexao {
    QString Caption;
    QString FileName;
};
// The known profiles: the test profiles first, then the installation's own (which an
// installation adds to this table).
const std::vector<TPerfilConexao>& PerfisConexao();

// The main data module: the write, read and third connections, the one-shot SQL objects, the
// query factories, the keep-alive and the SQL trace. One per process, reached through DM.
class TDM : public QObject {
    Q_OBJECT
public:
    explicit TDM(QObject* owner = nullptr);
    ~TDM() override;

    TKyZConnection Connection;
    TKyZConnection ConnectionLeitura;
    TKyZConnection ConnectionVizo;
    TKyZMisc ZMisc;
    TKyZMisc ZMiscLeitura;
    TKyZReadOnlyQuery qrySetorResponsavel;
    QTimer TmrKeepAlive;
    TIniConexao DadosConexao;

    // The start-up steps of the data module: connect (with the retry through the database
    // settings), read the update parameters, check for a newer version. A Cancel in the settings
    // raises the silent abort.
    void DataModuleCreate();
    // Opens the write and then the read connection from a profile file or the workstation settings.
    void ConectarBancoDados();
    // The update parameters of the section (a missing one raises "Parametro não configurado").
    void LerParametrosAtualizacao();
    // The newest published version against the program's; a newer one runs the update window.
    void VerificaAtualizacao();
    // Connects (True) or disconnects (False) the third connection from the workstation settings.
    void ConexaoBancoQuarvo(bool conectar);
    // The process-wide read connection for the few statements of the second data layer.
    TKyZConnection& FDConexaoMysqlLeitura();

    // Fresh queries on the write connection; the caller owns (and frees) them.
    TKyZReadOnlyQuery* CriarROQuery();
    TKyZQuery* CriarQuery();
    // A fresh read-only query on the process-wide read connection (connected first).
    TKyZReadOnlyQuery* CriarFDQuery();
    // Runs one SELECT over datasets held in memory, each as a table named after its objectName;
    // the caller owns the result (an empty dataset without fields for an empty text).
    TKyClientDataSet* getQueryMemoria(const std::vector<DataSet*>& datasets, const QString& sql);
    // The write connection when both main connections reach the same host, else the one given.
    TKyZConnection& ConexaoMySQL(TKyZConnection& conexao);

    // Each record as one line of its fields' texts, each filled with blanks to the field's size
    // minus one (a longer text whole); the file is replaced.
    void DataSetToFile(DataSet& dataSet, const QString& fileName);
    // The text into the file (replaced): lines end in CR LF, characters in the workstation's 8-bit
    // code page (Windows-1252).
    static void SalvarArquivo(const QString& arquivo, const QString& conteudo);
    static QString LerArquivo(const QString& arquivo);
    // Every "<#Campo>" (any case) of the text replaced by the value.
    static QString SubstituiCampo(const QString& texto, const QString& campo, const QString& dado);
    // SubstituiCampo for every field of the query's current record, with its display text.
    static QString SubstituiCampos(const QString& texto, const TKyZReadOnlyQuery& ds);

    // The SQL trace into the file named by the workstation setting SQLMonitor (empty: off). The
    // file is created readable by its owner only; parameter values never reach it.
    void setSQLMonitorAtivo(bool ativo);
    bool SQLMonitorAtivo() const { return m_traceOn; }

    // What start-up asks of the screens around it (set by the program's entry; tests answer).
    // The database settings dialog after a failed connection: True for OK.
    std::function<bool()> OnExecutarBancoDadosDlg;
    // The choice of a connection profile: the index of the chosen caption, -1 when cancelled.
    std::function<int(const QStringList& captions)> OnEscolherPerfil;
    // Shows a connection or keep-alive error to the user.
    std::function<void(const Exception& error)> OnErro;
    // Stands in for the update check once connected (tests).
    std::function<void()> OnVerificaAtualizacao;
    // Whether the user may see every section ("Não restringir setor de trabalho").
    std::function<bool()> OnNaoRestringirSetor;
    // The main window's database panel, after each (re)connection.
    std::function<void()> OnMostraBaseDados;
    // Session values the main window shows changed.
    std::function<void(const QString& name)> OnSessaoAlterada;
    // The program is asked to end (Cancel in the settings).
    std::function<void()> OnTerminar;

public slots:
    void TmrKeepAliveTimer();

private:
    void conectar(TKyZConnection& c, const QString& host, const QString& banco, int porta, const QString& usuario,
                  const QString& senha, class TKyWaitDlg& wait);
    void keepAlive(TKyZConnection& c, TKyZMisc& misc);
    void trace(const QString& sql);
    void connectTrace(TKyZConnection& c);

    std::unique_ptr<TKyZConnection> m_fdConnection;
    bool m_traceOn = false;
    // One message per outage: re-armed when a tick finds both connections alive again.
    bool m_outageShown = false;
};

// The data module of the process (nullptr before it is created).
extern TDM* DM;
