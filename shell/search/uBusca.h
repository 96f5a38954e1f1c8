#pragma once

// The catalogue of entity searches: one method per thing a user may pick from the database. Each
// shows the search dialog configured for its entity and, when the user confirms a row, copies the
// row into the caller's record and returns true; Cancel returns false and leaves the record as it
// was.
//   TSeccionamento s;
//   if (GetBusca().SeccionamentoEstoque(s, true)) ...
//
// Every search is one entry of a table (TEntradaBusca: title, table and joins, fixed filter,
// columns, pre-selected column and comparison, register-new opener and the menu item that allows
// it, connection, window size, the record fields it fills) run by one engine; each method only
// names its entry and passes its arguments.

#include "KyZFindDlg.h"
#include "uRegistros.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class TColumn;
class TDBGrid;
struct TGridCell;
struct TGridDrawState;

// One column of a search: its SQL origin (empty: the name itself is selected), the result name,
// type, width, label and display format, and whether it is hidden, left out of the column
// chooser or left-aligned.
struct TColunaBusca {
    QString Origem{};
    QString Nome{};
    TFieldType Tipo = ftString;
    int Largura = 0;
    QString Rotulo{};
    QString Formato{};
    bool Oculta = false;
    bool NaoPesquisavel = false;
    bool AEsquerda = false;

    TColunaBusca& oculta()
    {
        Oculta = true;
        return *this;
    }
    TColunaBusca& naoPesquisavel()
    {
        NaoPesquisavel = true;
        return *this;
    }
    TColunaBusca& aEsquerda()
    {
        AEsquerda = true;
        return *this;
    }
    TColunaBusca& formato(const QString& f)
    {
        Formato = f;
        return *this;
    }
};

// The "&Cadastrar" button: the opener it calls (by its registered name) and the main-menu item
// whose state allows it, visible and enabled (or enabled only). It is offered when the caller
// passes Cad (or always, for the searches without that argument), the menu item allows it and
// the opener is in the program; without a menu item, whenever the opener is in the program.
struct TCadastroBusca {
    QString Abridor{};
    QString ItemMenu{};
    bool SoHabilitado = false;
    bool SempreOferecido = false;
};

enum class TConexaoBusca { Leitura, Escrita };

// What one call passes: the Cad flag, the caller's filter and title, the sector flag, a parent's
// id or code, and the search's own switch (ChecarVigencia, UsuarioOrvitaParceiro ...).
struct TChamadaBusca {
    bool Cad = false;
    QString Filtro{};
    QString Titulo{};
    bool RestringirSetor = false;
    std::optional<int> Id{};
    std::optional<QString> Codigo{};
    bool Opcao = false;
};

struct TEntradaBusca {
    QString Nome{};
    // The record the search fills.
    const TDescricaoRegistro* Registro = nullptr;
    // The window title; empty: the caller's.
    QString Titulo{};
    QString Tabela{};
    QStringList Juncoes{};
    // The fixed condition.
    QString Filtro{};
    // The condition on a parent with "%1": its id in decimal, or its code as an SQL string.
    QString FiltroPai{};
    bool PaiPorCodigo = false;
    // The column of the sector restriction; applied when the caller asks, or always.
    QString ColunaSetor{};
    bool SempreRestringir = false;
    QString Ordem{};
    QString Agrupar{};
    std::vector<TColunaBusca> Colunas{};
    // The label of the pre-selected column and the pre-selected comparison.
    QString AbreEm{};
    TKyZFindComp Comparacao = fcStartingWith;
    std::optional<TCadastroBusca> Cadastro{};
    TConexaoBusca Conexao = TConexaoBusca::Leitura;
    int Largura = 0;
    int Altura = 0;
    // The record fields written after a confirmed choice, each from its column.
    std::vector<TOrigemCampo> Preenche{};
    // An entry whose shape depends on the call's switch or on a right: adjusts a copy.
    std::function<void(TEntradaBusca&, const TChamadaBusca&)> Variar{};
    // Whatever else the dialog needs before it runs (the grid's own drawing, ...).
    std::function<void(TKyZFindDlg&)> Preparar{};
    // A field that does not take its column's text as it is (a shown text standing for a code):
    // given the field and that text, the text the field takes.
    std::function<QString(const QString& Campo, const QString& Texto)> Converter{};
    // A search with a window of its own in place of the search dialog: shows it and gives the
    // rows with the chosen one current, or nothing when the user cancelled. The fills read that
    // row's columns.
    std::function<std::unique_ptr<DataSet>(const TEntradaBusca&, const TChamadaBusca&)> JanelaPropria{};
};

// The table of searches; EntradaBusca raises for an unknown name.
const std::vector<TEntradaBusca>& EntradasBusca();
const TEntradaBusca& EntradaBusca(const QString& Nome);

// The entry as this call shapes it (its variant for the switch and the rights).
TEntradaBusca EntradaDaChamada(const TEntradaBusca& Entrada, const TChamadaBusca& Chamada);
// The filter the dialog gets: the fixed one, the caller's, the parent's and the sector
// restriction; one part stands alone, several are each put in parentheses and joined by AND, so
// an OR in one can never widen another.
QString FiltroBusca(const TEntradaBusca& Entrada, const TChamadaBusca& Chamada);
// Configures the dialog for the entry: title, connection, table, joins, filter, order, columns,
// pre-selections, register-new button and size.
void ConfigurarBusca(TKyZFindDlg& Dlg, const TEntradaBusca& Entrada, const TChamadaBusca& Chamada);
// Whether the register-new button is offered for the entry in this call.
bool OferecerCadastro(const TEntradaBusca& Entrada, const TChamadaBusca& Chamada);

// The statement of the entry as one SELECT: its columns (origin AS name), table, joins, filter and
// order, as the search dialog lists it with an empty text.
QString InstrucaoBusca(const TEntradaBusca& Entrada, const TChamadaBusca& Chamada);
// A window of its own for an entry that offers its rows through the row-choice dialog: the
// entry's statement on a read-only query of the data module, only the visible columns shown with
// their labels, widths and formats, the entry's title and size and the message; PrepararDados
// runs on the open rows before they are shown.
std::function<std::unique_ptr<DataSet>(const TEntradaBusca&, const TChamadaBusca&)>
EscolhaEmLista(const QString& Mensagem, std::function<void(DataSet&)> PrepararDados = {});

class TBusca {
public:
    // Registers the instance; a second one raises "O objeto Busca já foi criado.".
    TBusca();
    ~TBusca();
    TBusca(const TBusca&) = delete;
    TBusca& operator=(const TBusca&) = delete;

    // ---- Sections.
    bool Seccionamento(TSeccionamento& Dados, const QString& Filtro, const QString& Titulo, bool RestringirSetor);
    bool Seccionamento(TSeccionamento& Dados, const QString& Filtro, bool RestringirSetor);
    bool Seccionamento(TSeccionamento& Dados, bool RestringirSetor);
    bool SeccionamentoAdm(TSeccionamento& Dados, bool RestringirSetor);
    bool SeccionamentoDep(TSeccionamento& Dados, bool RestringirSetor);
    bool SeccionamentoEstoque(TSeccionamento& Dados, bool RestringirSetor);
    bool SeccionamentoAgencia(TSeccionamento& Dados, bool RestringirSetor);
    bool SeccionamentoHorario(TSeccionamento& Dados, int Horario_Id);
    bool SeccionamentoViagem(TSeccionamento& Dados, int Viagem_Id);
    bool SeccionamentoLinha(TSeccionamento& Dados, int Linha_Id);
    bool SeccionamentoLinha(TSeccionamento& Dados, const QString& Linha_Codigo);

    // ---- People, users and personal-data tables.
    bool Pessoa(TPessoa& Dados, bool Cad, const QString& Filtro, const QString& Titulo);
    bool Pessoa(TPessoa& Dados, bool Cad);
    bool PessoaTelevenda(TPessoa& Dados, bool Cad, const QString& Filtro, const QString& Titulo);
    bool PessoaTelevenda(TPessoa& Dados, bool Cad);
    bool PessoaJuridica(TPessoaJuridica& Dados);
    bool Cliente(TCliente& Dados, bool Cad);
    bool Empresa(TEmpresa& Dados, bool Cad);
    bool Funcionario(TFuncionario& Dados, bool Cad, const QString& Filtro);
    bool Fornecedor(TFornecedor& Dados, bool Cad);
    bool AgenteDeVendas(TFuncionario& Dados, const QString& Filtro, bool UsuarioOrvitaParceiro);
    bool Usuario(TUsuario& Dados, const QString& Filtro);
    // The title stays "Localizar pessoa" whatever Titulo says.
    bool PermissaoUsuario(TUsuario& Dados, const QString& Filtro, const QString& Titulo);
    bool PerfilUsuario(TPerfilUsuario& Dados);
    bool Perfis(TPerfis& Dados);
    bool PessoaPasse(TPessoaPasse& Dados, const QString& Filtro, bool ChecarVigencia);
    bool PessoaAntifraude(TPessoaAntifraude& Dados);
    bool Negativacao(TNegativacao& Dados);
    bool CarteiraDigital(TCarteiraDigital& Dados);
    bool EntidadeEstudantil(TEntidadeEstudantil& Dados);
    bool ClassificacaoCliente(TClassificacaoCliente& Dados, bool Cad);
    bool Profissao(TProfissao& Dados, bool Cad);
    bool RamoAtividade(TRamoAtividade& Dados, bool Cad);
    bool Funcao(TFuncao& Dados, bool Cad);
    bool Area(TArea& Dados, bool Cad);
    bool Departamento(TDepartamento& Dados, bool Cad);
    bool TipoDocumento(TTipoDocumento& Dados, bool Cad);

    // ---- Places.
    bool Pais(TPais& Dados, bool Cad);
    bool Regiao(TRegiao& Dados, const QString& Filtro);
    bool PaisRegiao(TRegiao& Dados, int Pais_Id);
    bool UF(TUF& Dados);
    bool Localidade(TLocalidade& Dados);
    bool Bairro(TBairro& Dados, bool Cad);
    bool Logradouro(TLogradouro& Dados, bool Cad);
    bool TipoLogradouro(TTipoLogradouro& Dados);
    bool LocalidadeBairro(TLocalidadeBairro& Dados);
    bool LocalidadeBairroPorLocalidade(TLocalidadeBairro& Dados, int Localidade_Id, bool Cad);
    bool LocalidadeLogradouro(TLocalidadeLogradouro& Dados);
    bool LocalidadeLogradouroPorLocalidade(TLocalidadeLogradouro& Dados, int Localidade_Id);
    bool LocalidadeLogradouroCEP(TLocalidadeLogradouro& Dados, int Localidade_Id, bool Cad);
    bool CaixaPostalComunitaria(TCaixaPostalComunitaria& Dados);
    bool GrandeUsuarioCEP(TGrandeUsuarioCEP& Dados);
    bool UnidadeOperacionalCEP(TUnidadeOperacionalCEP& Dados);

    // ---- The network, schedules, trips and vehicles (uBuscaRede.cpp).
    bool GrupoSeccionamento(TGrupoSeccionamento& Dados);
    // The terminals of the section of that code; every terminal for an empty code.
    bool SeccionamentoPDV(TSeccionamentoPDV& Dados, const QString& Seccionamento);
    bool DeParaSeccionamentoTotalBus(TDeParaSeccionamentoTotalBus& Dados);
    bool CEEM(TCEEM& Dados);
    bool Meta(TMeta& Dados);
    // Cad offers no register-new button here.
    bool Linha(TLinha& Dados, bool Cad);
    bool Linha(TLinha& Dados, bool Cad, const QString& Filtro);
    bool GrupoLinha(TGrupoLinha& Dados);
    bool Rota(TRota& Dados);
    bool ComplementoRota(TComplementoRota& Dados, int Rota_Id);
    bool LinhaRecurso(TLinhaRecurso& Dados);
    bool PoderConcedente(TPoderConcedente& Dados, bool Cad);
    bool VeiculoPoderConcedente(TVeiculoPoderConcedente& Dados, int PoderConcedente_Id);
    bool PisoPoderConcedente(TPisoPoderConcedente& Dados, int PoderConcedente_Id);
    bool TipoPiso(TTipoPiso& Dados, bool Cad);
    bool TipoVeiculo(TTipoVeiculo& Dados, bool Cad);
    bool TipoVeiculo(TTipoVeiculo& Dados, bool Cad, const QString& Filtro);
    // The vehicle types not composed of other types.
    bool TipoVeiculoSimples(TTipoVeiculo& Dados, bool Cad);
    bool TipoVeiculoLinha(TTipoVeiculoLinha& Dados, const QString& Linha_Codigo);
    bool TipoServicoBpe(TTipoServicoBPe& Dados);
    bool TipoServicoANTT(TTipoServicoANTT& Dados);
    bool Veiculo(TVeiculo& Dados, const QString& Filtro, bool Cad);
    // The vehicles of the company of that code, without the register-new button.
    bool Veiculo(TVeiculo& Dados, const QString& Empresa_Codigo);
    bool GrupoVeiculo(TGrupoVeiculo& Dados);
    bool VizoPoltrona(TVizoPoltrona& Dados);
    bool PracaPedagio(TPracaPedagio& Dados, const QString& Filtro);
    bool Feriado(TFeriado& Dados, bool Cad);
    bool HorarioVerao(THorarioVerao& Dados);
    bool PeriodoSazonal(TPeriodoSazonal& Dados, const QString& Filtro);
    // The confirmed schedules by departure time, offered in the row-choice dialog.
    bool Horario(THorario& Dados, const QString& Filtro);
    bool HorarioLinha(THorario& Dados, int Linha_Id);
    bool HorarioLinha(THorario& Dados, const QString& Linha_Codigo);
    bool HorarioConexao(THorarioConexao& Dados, const QString& Filtro);
    bool ViagemItem(TViagemItem& Dados, int Viagem_Id);
    // The chosen link's id into Id.
    bool VinculoHorarioEmX(int& Id);
    bool MotivoBaldeacao(TMotivoBaldeacao& Dados, bool MostrarInativo);
    bool GrupoMotivoBaldeacao(TMotivoBaldeacao& Dados);
    // The classifications of the reason in Dados.MotivoBaldeacao_Id.
    bool MotivoBaldeacaoSubTipo(TMotivoBaldeacaoSubTipo& Dados);
    bool CarroTransitoMotivo(TCarroTransitoMotivo& Dados);
    bool SistemaIntegrado(TSistemaIntegrado& Dados, bool Cad);

    // ---- Fares, sales, tickets and fiscal documents (uBuscaVendas.cpp).
    bool ClasseTarifaria(TClasseTarifaria& Dados);
    bool VigenciaTarifa(TVigenciaTarifa& Dados);
    bool TipoAdicionalTarifa(TTipoAdicionalTarifa& Dados, bool Cad, const QString& Filtro);
    bool Desconto(TDesconto& Dados);
    // Cad offers no register-new button.
    bool DescontoAutorizado(TDescontoAutorizado& Dados, bool Cad);
    bool CupomDesconto(TCupomDesconto& Dados);
    bool Cashback(TCashback& Dados);
    bool Precificacao(TPrecificacao& Dados);
    bool Fidelidade(TFidelidade& Dados);
    bool RegrasPorData(TRegrasPorDataVigencia& Dados);
    bool FormaPagamento(TFormaPagamento& Dados);
    bool Parcelamento(TParcelamento& Dados);
    bool VendaParcelamentoExececao(TVendaParcelamentoExcecao& Dados);
    bool VendaEmAberto(TVendaEmAberto& Dados);
    bool VendaBilhete(TVendaBilhete& Dados, const QString& Filtro);
    bool TipoBilhete(TTipoBilhete& Dados);
    bool ConfigEmitirVoucher(TConfigEmitirVoucher& Dados);
    bool ConfigEmitirBPe(TConfigEmitirBPe& Dados);
    // The agency vouchers, tele-sales left out; the tele-sales alone.
    bool AlpAgencia(TAlpAgencia& Dados);
    bool AlpTeleVenda(TAlpTeleVenda& Dados);
    bool Venda(TVenda& Dados);
    // The active road gateways of the online sales.
    bool Gateway(TGateway& Dados);
    bool TipoCortesia(TCortesiaTipo& Dados, const QString& Filtro);
    // Categoria takes 0 for a normal seat and 1 for a sleeper; expired authorisations show their
    // validity in red.
    bool CortesiaAutorizacao(TCortesiaAutorizacao& Dados, const QString& Filtro);
    // The courtesy grid's cell drawing: the validity date in red when it is not later than now,
    // every other cell in black.
    void BuscaCortesiaAutorizacaoDrawColumnCell(TDBGrid& Sender, TGridCell& Cell, TColumn& Column,
                                                TGridDrawState State);
    bool DevolucaoPassagem(TDevolucaoPassagem& Dados);
    // The agency's types; only those of the record's Tipo when it names one.
    bool DevolucaoPassagemTipo(TDevolucaoPassagemTipo& Dados);
    // The legacy refunds of the user's work sections.
    bool DevolvePassagem(TDevolvePassagem& Dados);
    bool DevolvePassagemTipo(TDevolvePassagemTipo& Dados);
    bool SubstPassagem(TSubstPassagem& Dados);
    bool ListaPasTmp(TListaPasTmp& Dados);
    // Cad offers no register-new button.
    bool CargaEncomenda(TCargaEncomenda& Dados, bool Cad);
    bool Embalagem(TEmbalagem& Dados, bool Cad);
    bool BPeEmpresa(TBPeEmpresa& Dados);
    bool NFSeEmpresa(TNFSeEmpresa& Dados);
    // The configurations of the user's work sections.
    bool TicketEmbarque(TTicketEmbarque& Dados);
    bool ParamSerieEmbarcado(TParamSerieEmbarcadoCNPJ& Dados);
    bool ParamEmbarcadoCNPJ(TEmbarcadoCNPJ& Dados);

    // ---- Contracts, finance, printed-form stock and administration (uBuscaContratos.cpp).
    // Contracts of the types and status given (none: every one), in the user's sections.
    bool Contrato(TContrato& Dados, const QStringList& Tipos, const QString& Status);
    // The condition on the types and the status, each an SQL string; empty for neither.
    static QString CondicaoContrato(const QStringList& Tipos, const QString& Status);
    bool Contrato(TContrato& Dados, const QString& Tipo, const QString& Status);
    bool Contrato(TContrato& Dados);
    // Approved discount contracts still valid today, on the write connection.
    bool ContratoClienteDesconto(TContrato& Dados);
    bool ModeloContrato(TModeloContrato& Dados, const QString& filtro);
    // The templates of that contract type.
    bool ModeloContratoTipo(TModeloContrato& Dados, const QString& Tipo);
    bool ContaReceber(TContaReceber& Dados);
    bool Fatura(TFatura& Dados, const QString& Filtro);
    bool RequisitadaFatura(TFatura& Dados, const QString& Filtro);
    // Faturada false: only the requisitions on no invoice.
    bool Requisicao(TRequisicao& Dados, const QString& Filtro, bool Faturada);
    // The requisitions of requisitioned-ticket contracts by their manual number, on the write connection.
    bool RequisicaoPassagem(TRequisicao& Dados);
    // Confirmed requisitioned vouchers on no approved invoice; Faturada changes nothing.
    bool AlpRequisitada(TAlpRequisitada& Dados, const QString& Filtro, bool Faturada);
    bool PlanoPagto(TPlanoPagto& Dados, bool Cad);
    bool Comissao(TComissao& Dados);
    bool TaxaSaque(TTaxaSaque& Dados, bool Cad);
    bool KycardLancamentoManual(TKycardLancamentoManual& Dados);
    bool KycardVencimento(TKycardVencimento& Dados);
    bool OcorrenciaMovimento(TOcorrenciaMovimento& Dados);
    // Cad true lists the inactive types too.
    bool OcorrenciaTipo(TOcorrenciaTipo& Dados, bool Cad);
    bool Produto(TProduto& Dados, const QString& Filtro);
    bool ModeloImpresso(TModeloImpresso& Dados, bool Cad);
    bool SerieImpresso(TSerieImpresso& Dados, bool Cad);
    bool Formulario(TFormulario& Dados);
    bool LayoutImpressao(TLayoutImpressao& Dados);
    bool EntradaEstoque(TEntradaEstoque& Dados);
    // Shipments to a depot only with "Remessa de estoque para depósito".
    bool RemessaEstoque(TRemessaEstoque& Dados);
    bool RemessaMalote(TRemessaMalote& Dados);
    bool RemessaFatura(TRemessaFatura& Dados);
    bool RemessaEstoqueCob(TRemessaEstoqueCob& Dados);
    bool RemessaEstoqueAgenciaAgente(TRemessaEstoqueAgente& Dados);
    // Without "Não restringir usuário", only the shipments the user's own person sent.
    bool RemessaEstoqueAgenteAgente(TRemessaEstoqueAgente& Dados);
    bool RemessaEstoqueAgenteAgencia(TRemessaEstoqueAgente& Dados);
    bool BaixaEstoque(TBaixaEstoque& Dados, const QString& Filtro);
    bool RMD(TRMD& Dados);
    bool RMDTmp(TRMDTmp& Dados);
    bool TipoRmd(TTipoRmd& Dados);
    bool Sistema(TSistema& Dados);
    bool Versao(TVersao& Dados);
    bool VersaoHistorico(TVersaoHistorico& Dados);
    bool Modulo(TModulo& Dados);
    bool Entidade(TEntidade& Dados, bool Cad);
    bool ParametroUsuario(TParametroUsuario& Dados);
    bool ParametroClassificacao(TParametroClassificacao& Dados);

    // Runs the entry's search; on OK the record takes the entry's fields from the chosen row.
    template <KyRegistro R> bool Buscar(R& Dados, const QString& Entrada, const TChamadaBusca& Chamada = {})
    {
        std::vector<std::pair<QString, QString>> valores;
        if (!Executar(EntradaBusca(Entrada), DescricaoRegistro<R>(), Chamada, valores))
            return false;
        for (const auto& [campo, valor] : valores)
            AtribuirCampo(Dados, campo, Variant(valor));
        return true;
    }

private:
    // Shows the dialog; on OK the fields and their texts, every name checked first.
    bool Executar(const TEntradaBusca& Entrada, const TDescricaoRegistro& Registro, const TChamadaBusca& Chamada,
                  std::vector<std::pair<QString, QString>>& Valores);
};

// The instance, created on first use; freed at program end.
TBusca& GetBusca();
