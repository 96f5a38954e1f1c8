#pragma once

#include "DateTime.h"
#include "KyEventos.h"
#include "KyZConnection.h"
#include "KyZMisc.h"
#include "KyZQuery.h"
#include "PermissionCatalogue.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DataSet;
class Exception;
class Field;
class TKyClientDataSet;
class TKyZDataSet;
class TParametrosLidos;
class QWidget;
struct TCEEM;
struct TChavePassagem;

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
// query factories, the keep-alive and the SQL trace, the permission catalogue, the shared
// look-ups and checks and the system logs. One per process, reached through DM.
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
    // The finer rights: one action per right, enabled when the user holds it.
    TPermissionCatalogue ActionList;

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
    // The connection the stored reports' statements run on (connected first): the read server
    // with the reports' account of DadosRelatorio, which may only read the report schemas and no
    // secret column; every transaction of its session is read-only. Raises when the workstation
    // names no such account, so a report never falls back to the write connection.
    TKyZConnection& ConexaoRelatorio();
    // The read server's data with the reports' account (settings SQLRelatorioUsuario and
    // SQLRelatorioSenha), taken by ConectarBancoDados.
    TIniConexao DadosRelatorio;

    // Fresh queries on the write connection, owned by the caller.
    std::unique_ptr<TKyZReadOnlyQuery> CriarROQuery();
    std::unique_ptr<TKyZQuery> CriarQuery();
    // A fresh read-only query on the process-wide read connection (connected first).
    std::unique_ptr<TKyZReadOnlyQuery> CriarFDQuery();
    // Runs one SELECT over datasets held in memory, each as a table named after its objectName;
    // an empty dataset without fields for an empty text.
    std::unique_ptr<TKyClientDataSet> getQueryMemoria(const std::vector<DataSet*>& datasets, const QString& sql);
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
    // file is made readable by its owner only, new or existing, and a symbolic link at its name is
    // refused; parameter values never reach it.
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
    // The main window's database panel, after each (re)connection.
    std::function<void()> OnMostraBaseDados;
    // Session values the main window shows changed.
    std::function<void(const QString& name)> OnSessaoAlterada;
    // The program is asked to end (Cancel in the settings).
    std::function<void()> OnTerminar;

    // ---- Shared look-ups and checks. Look-ups answer the empty text, 0 or false when nothing
    // is found; values from outside reach the SQL bound or escaped by the connection.

    // Sector filter: False when the user holds actNaoRestringirSetor (enabled and visible).
    bool RestringirSetor();
    // The condition limiting the column to the user's sections, empty for an unrestricted user;
    // callers join it to their WHERE with " AND ".
    QString FiltroSetor(const QString& CampoSeccionamento_Id);

    // Sections by code.
    int Seccionamento_Id(const QString& Codigo);
    QString Seccionamento_Nome(const QString& Codigo, const QString& Filtro, bool restringir);
    QString Seccionamento_Nome(const QString& Codigo, bool restringir);
    QString SeccionamentoAgencia_Nome(const QString& Codigo, bool restringir);
    QString SeccionamentoEstoque_Nome(const QString& Codigo, bool restringir);
    QString SeccionamentoUF(const QString& Codigo);
    int Seccionamento_BloqueioReservaPoltrona(const QString& Codigo);
    bool TempoExtraBloqueioHabilitado(const QString& Seccionamento_Cod);
    // 1 north, 2 south, 3 any other region (or none) of the section's administration.
    int VerificarSeccionamentoRegiao(int secc_Id);
    // The section's local date and time now, from the server's clock (0 when no answer).
    TDateTime Seccionamento_DataHora(const QString& Codigo);
    TDateTime Seccionamento_DataHora();
    // Refuses a section without a contract in force on the date (when it has contracts at all) and
    // a blocked section. Without a code: the session's section; without a date: its local date.
    void VerificarSeccionamentoContrato(const QString& Codigo, TDateTime DataOperacao);
    void VerificarSeccionamentoContrato(TDateTime DataOperacao);
    void VerificarSeccionamentoContrato();

    // Companies, employees (by their code, else by the legacy terminal code) and lines.
    int Empresa_Id(const QString& Codigo);
    QString Empresa_NomeUsual(const QString& Codigo);
    int Funcionario_Id(const QString& Codigo, const QString& CodigoZVD);
    QString Funcionario_NomeUsual(const QString& Codigo, const QString& CodigoZVD);
    int Funcionario_Usuario_Id(const QString& Codigo, const QString& CodigoZVD);
    QString Linha_Descricao(const QString& Codigo);
    QString Linha_Empresa(const QString& Codigo);
    bool VerificarLinhaEstadual(const QString& Linha_Codigo);
    // "4" other country, "3" other state, "2" same state; empty when a section is missing.
    QString CalcTipLin(const QString& Origem, const QString& Destino);
    bool VerificaTrechoEstadual(const QString& Embarque, const QString& Desembarque);
    bool VerificaEstadualRO(const QString& pEmbarque, const QString& pDesembarque);
    Currency VerificaKmPercurso(int Viagem_Id, const QString& Embarque, const QString& Desembarque);

    // Vehicle types, seat maps and schedules.
    int TipoVeiculo_Id(const QString& CategoriaZVD);
    QString TipoVeiculo_CategoriaZVD(int Id);
    QString TipoVeiculo_DescricaoReduzida(const QString& CategoriaZVD);
    QString CategoriaZVD_Lista(int VizoPoltrona_Id);
    bool VerificarTipoVeiculoMisto(int VizoPoltrona_Id);
    bool VerificarVendaMultiplasTarifas(int Horario_Id);
    // Departure times of the line's schedules with a trip on the date in the direction, in time
    // order; none (nullptr) for an empty line code or when nothing is found.
    std::unique_ptr<QStringList> getHorarios(const QString& pLinha, const QString& pSentido, TDateTime pDataSaida);
    // The first departure (by trip id) at that time: its schedule, seat map, vehicle type, trip.
    int getHorario_id(const QString& pLinha, const QString& pSentido, const QString& pHorario, TDateTime pDataSaida);
    int getVizoPoltrona_id(const QString& pLinha, const QString& pSentido, const QString& pHorario,
                           TDateTime pDataSaida);
    int getVeiculo(const QString& pLinha, const QString& pSentido, const QString& pHorario, TDateTime pDataSaida);
    int getViagem_id(const QString& pLinha, const QString& pSentido, const QString& pHorario, TDateTime pDataSaida);
    void AtualizarSincronizacaoNeo4j(int Viagem_Id);
    // The schedule, trip and line screens call it after saving; there is nothing cached.
    void InvalidarHorarioCache();
    QString ConsultarUFOperadora(const QString& Tipo, const QString& UF_Sigla);

    // Ticket types and vehicle categories.
    QString TipoBilhete(const QString& Codigo);
    // Raises "Tipo de bilhete não cadastrado ou indisponivel: %s" when there is none.
    QString TipoBilhete_Descricao(const QString& Codigo);
    int VerificarCategoriaNota(const QString& Categoria);

    // Checks against the lists of system parameters (for the session's section).
    bool CategoriaNaoPermitidaIdosoGratuito(const QString& Codigo);
    bool CategoriaNaoPermitidaIdosoMelhorIdade(const QString& Codigo);
    bool CategoriaNaoPermitidaIdosoParcial(const QString& Codigo);
    bool CategoriaNaoPermitidaJovemGratuito(const QString& Codigo);
    bool CategoriaNaoPermitidaJovemParcial(const QString& Codigo);
    bool CategoriaNaoPermitidaMilitar(const QString& Codigo);
    bool CategoriaNaoPermitidaPasse(const QString& Codigo);
    void VerificarEstadoAtendimentoMilitar();
    void VerificarEstadoAtendimentoEstudanteParcial();
    void VerificarBloqueioInternacional(const QString& Linha, const QString& Sentido);
    // The same check from parameters the caller read together with its own (the two
    // "BloqueioInternacional..." names among them).
    void VerificarBloqueioInternacional(const QString& Linha, const QString& Sentido,
                                        const TParametrosLidos& Parametros);
    bool BPeHabilitado_Seccionamento(const QString& Seccionamento_Codigo);

    // Rules in force on a date (types: 2 sale by travel date, 3 authorised discounts): true when a
    // rule of the type with an uncancelled period holding the date is for every region or for the
    // region of the sector.
    bool VerificaRegraPorDataVigente(int secc_Id, int Tipo, TDateTime DataViagem);
    bool VendaPorDataViagemVigencia(TDateTime DataViagem);
    bool VigenciaPermissaoDescontoAutorizado(TDateTime DataDesconto);
    // Asks the reason and a confirmation, then cancels the validity period (once).
    void CancelarVigencia(int Vigencia_Id);

    // Partner agencies with the card product.
    bool validarAgenciaParceira();
    bool VerificarAgenciaKyCard(int iSeccionamento_Id = 0);

    // Small choices: the kind of section group (-1 cancelled); a CEEM code (0 cancelled).
    int Verificar_TipoGrupoSeccionamento();
    int Informar_CEEMResponsavel_Codigo();
    // A CEEM (into CEEM) and some of its poles: the condition on Seccionamento.Id that keeps the
    // sections of the chosen poles, made of their integer ids only; empty when no CEEM was chosen.
    QString Verificar_ListaPolo(TCEEM& CEEM);
    // The same choice as the poles' ids; none when no CEEM was chosen. Raises when the CEEM has no
    // pole to give.
    QList<int> Verificar_ListaPoloIds(TCEEM& CEEM);
    // The statement of the active receivable titles (parameters Contrato_Id and Fatura_Id), one
    // row per title with its amount due today, in title order.
    QString ListaContasReceber();
    // The same columns for the titles of those ids, active or not (written in; Binds gets none):
    // a withdrawal follows the deactivation of the titles it takes back.
    QString ListaContasReceber(const QList<int>& Titulos, SqlBinds& Binds);

    // ---- System logs and audit calls.

    // One operations-log row, on the connection opened again when it was lost outside a transaction;
    // on any other failure the operation, text and message go to the text log instead and the
    // answer is false.
    bool LogBanco(const QString& Sistema, const QString& Operacao, const QString& Texto, const QString& Mensagem,
                  int Atualizado);
    // One line of the text log: the login in 15 columns, the operation in 20, the text.
    void LogArquivo(const QString& Operacao, const QString& Texto);
    void LogArquivoTeste(const QString& Operacao, const QString& Texto);
    // The text log beside the program.
    static QString ArquivoLog();
    // Personal-data access log (person id 0 and an empty text are stored as NULL).
    void LogSistemaLGPD(int Pessoa_Id, const QString& Sistema, const QString& Operacao, const QString& Texto);
    // The changes of the current record of a person registry, or of a discount-coupon registry.
    void LogLGPDCompararCadastro(TKyZDataSet& DataSet, Field& CampoID);
    void LogSistemaCupomDesconto(TKyZDataSet& DataSet, Field& CampoID);
    // One audit row written by hand.
    void LogHistorico(const QString& Operacao, const QString& Entidade, const QString& Atributo, const QString& Valor,
                      int Tipo, int Chave);
    // One row of the password history: the user, the logged-in user who changed it, the server's
    // date and time, and the new password as the users table keeps it (its hash; Senha only for the
    // legacy form). Empty values are stored as NULL.
    void LogAlteracaoSenha(int Usuario_Id, const QString& Senha, const QString& SenhaHash = QString());
    // The SHA-512 of a password's UTF-8 bytes as 128 lower-case hexadecimal digits, computed here so
    // the password never travels in a statement.
    static QString CriptografaSenhaSHA512(const QString& Senha);
    // Appends a text to a ticket's history, numbered under a lock on the ticket row.
    void GravarHistoricoPassagem(int Passagem_Id, const QString& Texto);
    // The same on the caller's connection, inside its transaction when one is open.
    static void GravarHistoricoPassagem(SqlConnection& Connection, int Passagem_Id, const QString& Texto);
    // The same for a ticket row the caller's open transaction has locked already (written, or read
    // FOR UPDATE), under the key the row holds: that lock makes writers of the ticket take turns.
    static void GravarHistoricoPassagem(SqlConnection& Connection, int Passagem_Id, const TChavePassagem& Chave,
                                        const QString& Texto);

    // ---- Sale and ticket services (write connection; the caller's transaction, none of their
    // own unless stated). Ticket keys are padded as the legacy schema keeps them: company 5 with
    // zeros, model 10 and series 5 with blanks, number 10 with zeros, all on the left.

    // A new open sale of the kind at the agency by the seller, stamped with the agency's local time.
    int GravarVenda(const QString& TipoVenda, int Agencia, int Agente);
    // The newest open sale of the kind, agency (code), seller and session user; 0 when none.
    int VerificarVendaAberta(const QString& TipoVenda, const QString& Agencia, int Agente);
    // One item of the sale for a ticket, with the printed form of that key (a number that is not
    // numeric raises the conversion error).
    void GravarVendaItem(int Venda, const QString& Empresa, const QString& Modelo, const QString& Serie,
                         const QString& Bilhete);
    // The same with the ticket's and the printed form's ids the caller holds.
    void GravarVendaItem(int Venda, int Passagem_Id, int ProdutoIndividual_Id);
    void GravarVendaItemReserva(int Venda, int Reserva);
    void GravarVendaItemReserva(int Venda, const QString& Empresa, const QString& Modelo, const QString& Serie,
                                const QString& Bilhete);
    // True when the ticket belongs to a sale not yet confirmed.
    bool VerificaVendaItemTransferencia(const QString& pEmpresa, const QString& pModelo, const QString& pSerie,
                                        const QString& pBilhete);
    // The payment step: cash confirms the sale; other means hand it to the card-terminal program
    // of parameter "SistemaConfPassagem" and confirm it once its settlement row exists, asking
    // again while it does not. Cancel in the choice leaves the sale open (silent abort).
    void ConfirmarVendaSitef(int Venda_Id);
    // The same step with the texts and rules of its caller.
    void ReceberVenda(int Venda_Id, const struct TRecebimentoVenda& Recebimento);

    // Tickets by key; 0 when absent.
    int PegarPassagemID(const QString& Empresa, const QString& Modelo, const QString& Serie, int Numero);
    int ValidarAgenciaEmitentePassagem(const QString& sEmpresa, const QString& sModelo, const QString& sSerie,
                                       const QString& sBilhete);
    bool VerificarPassagemVinculada(struct TImpresso& Impresso, int Passagem_Id);
    // The operator's next reservation number of the company (the session user's id followed by
    // "01" for the first one). Taken under a lock that holds until the caller's transaction ends,
    // so the caller writes the ticket in that transaction; a number some ticket already has is
    // skipped. Outside a transaction the number is only what the series offers now. The second form writes the ticket
    // itself through Gravar and takes the next number when the write meets a duplicate key; it answers the number
    // written.
    int GerarNumBilheteReserva(const QString& Empresa);
    int GerarNumBilheteReserva(const QString& Empresa, const std::function<void(int Numero)>& Gravar);
    // The same on any connection, for the operator and user given.
    static int GerarNumBilheteReserva(SqlConnection& Conexao, const QString& Empresa, const QString& Operador,
                                      int Usuario_Id, const std::function<void(int Numero)>& Gravar);
    void AtualizarSemaforo(int Semaforo_Id);
    // The seat check of the sale engines; raises the database's refusal.
    void VerificarPoltrona(const struct TVerificaPoltrona& Dados);
    // The RMD number of a ticket; the dataset form writes NumRmd when ModRmd and SerieRmd are blank.
    static QString GerarNumRmd(TDateTime dVenda, const QString& cTipoBilh, const QString& cTipLin,
                               const QString& cClass, const QString& cTipoSI, const QString& cCodOAg,
                               const QString& cCodAgExt);
    void GerarNumRmd(DataSet& dsPassagem);

    // Trip motives.
    int PegarMotivo_Codigo(const QString& MotivoViagem);
    QString PegarMotivo_Descricao(int MotivoViagem);
    QString PegarMotivo_Descricao_Default();
    int PegarMotivo_Id_Default();
    int PegarMotivo_Defeult_Acompanhante();
    struct TViagemMotivoTipo PegarMotivo_Lista();

    // Requisitioned tickets of contracts from the current ticket of a dataset.
    void GravarPassagemTemp(DataSet& dsPassagem, const struct TContrato& Contrato);
    void GravarPassagemTempAberta(DataSet& dsPassagem, const struct TContrato& Contrato);

    // Fares and discounts. pViagemConexao_Id: on a connection, the trip of the leg that issues its
    // discount; a stretch on that departure takes the connection's discount of pItinerarioConexao
    // as eExclusivoConexao does.
    struct TTarifaDesconto BuscarTarifaDesconto(const struct TItinerarioTarifaDesconto& pItinerario,
                                                const struct TItinerarioTarifaDesconto& pItinerarioConexao,
                                                const QString& pLinha_Codigo, const QString& pCategoriaZVD,
                                                const QString& pSentido, const QString& TipoAproveitamento,
                                                int pPoltrona, TDateTime pDataOperacao, TDateTime pDataViagem,
                                                TDateTime pDataSaida, bool eExclusivoConexao, bool eIdosoParcial,
                                                int pViagemConexao_Id);
    // While one lives, BuscarTarifaDesconto takes the fare of a line, stretch, category and
    // operation date (and the vehicle type and travel-date rule it reads beside it) from what it
    // already looked up in the scope; the seat's discounts are searched every time. For a writer
    // pricing many seats of one departure inside its transaction, where the fares do not change.
    // Scopes nest; the outermost one forgets when it ends.
    class TMemoriaTarifa {
    public:
        explicit TMemoriaTarifa(TDM& Modulo);
        ~TMemoriaTarifa();
        TMemoriaTarifa(const TMemoriaTarifa&) = delete;
        TMemoriaTarifa& operator=(const TMemoriaTarifa&) = delete;

    private:
        TDM& m_modulo;
    };
    void CalcularDesconto(struct TDesctoProgressivo& Desconto);
    // The same for every discount of a list, in one statement for the whole list.
    void CalcularDescontos(std::vector<struct TDesctoProgressivo>& Descontos);
    static Currency CalcularDescontoProgressivo(Currency Value1, Currency Value2);
    Currency DescontoCalculaMulta(Currency Total);
    bool ePrecificacao(TDateTime pVendaData, TDateTime pViagemData, const QString& pCodOrigem,
                       const QString& pCodDestino, const QString& pCodEmbarque, const QString& pCodDesembarque,
                       const QString& pCodAgencia, const QString& pLinha, int pHorario_Id, int pViagem_Id,
                       int pCategoria_Id);
    int QtdPoltronaEspecial_AcaoPromocional(int Viagem_Id, const QString& Agencia_Codigo,
                                            const QString& TipoBilhete_Codigo, TDateTime Viagem_Data);
    QString ListaPoltronaEspecial_AcaoPromocional(int Viagem_Id, const QString& Agencia_Codigo,
                                                  const QString& TipoBilhete_Codigo, TDateTime Viagem_Data,
                                                  bool RetornarStringList);

    // ---- Printed-form, BP-e and ticket-print services.

    // The number range of a product of printed forms; both 0 when there is none.
    struct TIntervaloInteiro ImpressoIntervalo(const QString& Empresa, const QString& Modelo, const QString& Serie);
    // False when the product does not exist; else the form's stock state (ExisteEstoque False for a
    // number never entered into stock).
    bool ExisteImpresso(const QString& Empresa, const QString& Modelo, const QString& Serie, int Numero,
                        struct TImpresso& Impresso);
    void MarcarImpressoComoUtilizado(const QString& Empresa, const QString& Modelo, const QString& Serie, int Numero);
    // True when the form is past the validity of its stock entry, by the server's clock.
    bool ValidadeImpresso(const QString& Empresa, const QString& Modelo, const QString& Serie, int Numero);
    bool VerificarImpressoComBloqueioDeVenda(const QString& Empresa, const QString& Modelo, const QString& Serie);
    // The next free computerised form of the session's agent (a choice when there are several runs).
    void VerificarImpressoDisponivel(struct TImpresso& Impresso, bool MostrarLista);

    bool BPeHabilitado_EmpresaSeccionamento(const QString& Empresa_Codigo, const QString& Seccionamento_Codigo);
    static QString BPe_GerarDigitoVerificador(DataSet& DataSet, const struct TBPeContingencia& BPeContingencia);
    QString BPe_CNPJCentralizador(const QString& pAgenciaCodigo, const QString& pEmpresaCodigo, QString& CodigoUf);
    // Reserves a BP-e series and number at the reservation service (address, token and the
    // authority of its certificate from the workstation settings; verified https only; the CNPJ
    // must be 14 digits): the reply object's second and third members, whatever their names.
    void BPe_ConsultarSerieNumero(const QString& pCNPJ, struct TBPeContingencia& Dados);
    // Writes those settings of the workstation, the token protected (an empty authority: the
    // system's store).
    static void BPe_GravarConfiguracaoReserva(const QString& Endereco, const QString& Token, const QString& Autoridade);
    // Loopback http for the reservation service: on only where the build allows a test
    // transport; tests switch it on.
    bool BPeTransporteTeste = BPeTransporteTestePadrao();
    static bool BPeTransporteTestePadrao();

    // The ticket's layout on its pre-printed form, printed on the terminal's printer.
    void GerarLayoutImpressao(const QString& Empresa, const QString& Modelo, const QString& Serie,
                              const QString& Bilhete);
    // A layout text on a text-mode printer (a file, a device or a system queue).
    static void ImprimirBilhete(const QString& Layout, const QString& Impressora, const QString& LPP, int Altura,
                                int Largura);
    // The page a layout text makes (what ImprimirBilhete sends).
    static class TextPage PaginaBilhete(const QString& Layout, const QString& LPP, int Altura, int Largura);
    // Queues a layout text at the print queue of the user's workstation, whose address the
    // settings must allow, with the queue's insert-only account.
    void GravarBancoDadosCliente(const QString& Layout, const QString& Impressora, const QString& LPP, int Altura,
                                 int Largura);
    // The IPv4 address of the remote session's client; empty at the console.
    static QString BuscarIpCliente();

    // The command queue of the terminal-server agent. CalcMD5: the control digest the agent
    // recomputes, over the text followed by the installation's control number (setting
    // "ControleFilaComandos", eight digits; refused when unset). KyWinCmd queues one command.
    QString CalcMD5(const QString& S);
    void KyWinCmd(const QString& Comando);
    // Whether this workstation holds a control number at all: a workstation without one keeps no
    // terminal-server accounts, so a password change there queues nothing.
    static bool FilaComandosConfigurada();
    // Queue the script that creates or updates a user's account on the terminal server, and the
    // command that removes it. A login outside letters, digits, ".", "_" and "-", or a name or
    // password with a character the command interpreter would act on, is refused and nothing queued.
    void CadastrarUsuarioTS(const QString& Login, const QString& Senha, const QString& Nome);
    void ExcluirUsuarioTS(const QString& Login);

public slots:
    void TmrKeepAliveTimer();

private:
    void conectar(TKyZConnection& c, const QString& host, const QString& banco, int porta, const QString& usuario,
                  const QString& senha, class TKyWaitDlg& wait);
    void keepAlive(TKyZConnection& c, TKyZMisc& misc);
    void trace(const QString& sql);
    void connectTrace(TKyZConnection& c);

    std::unique_ptr<TKyZConnection> m_fdConnection;
    std::unique_ptr<TKyZConnection> m_relConnection;
    // The fares remembered while a TMemoriaTarifa lives, and how many are open.
    std::shared_ptr<struct TMemoriaTarifaDados> m_memoriaTarifa;
    int m_memoriaTarifaNivel = 0;
    bool m_traceOn = false;
    // One message per outage: re-armed when a tick finds both connections alive again.
    bool m_outageShown = false;

    TKyEventos FEventos; // the last member
};

// What a caller of the payment step says: the question before the card-terminal program and
// whether Yes is preselected, the text shown when the sale was not settled, whether a Cancel in the
// choice shows it once before the silent abort, and who may take the card path (empty: anyone;
// a refusal shows MsgSemPermissao and asks again).
struct TRecebimentoVenda {
    QString PerguntaCartao;
    bool PerguntaPadraoSim = true;
    QString MsgNaoConcluida;
    bool AvisarAoCancelar = false;
    std::function<bool()> PodeCartao;
    QString MsgSemPermissao;
};

// The data module of the process (nullptr before it is created).
extern TDM* DM;
