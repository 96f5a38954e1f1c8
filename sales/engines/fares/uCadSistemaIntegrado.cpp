/*
 * Builds and runs the form where integrated systems are registered: one master record and five
 * lists beneath it. The constructor creates datasets, pages, buttons and paint rules, FormCreate
 * ties the datasets to the pages, and Preparar describes the SQL behind each field, installs the
 * dataset hooks and opens the master, so these steps have to run in that order. States hang from
 * the current company and lines from the current itinerary, while companies, itineraries and users
 * hang from the system itself. Computed marks such as TemUF, TemLinha and TemVigencia drive the
 * row colours, and the hooks reread the parent row when something under it changes. The click
 * handlers save pending typing where they need a stored row and use Atual to get its id, with 0
 * meaning there is none.
 */
#include "uCadSistemaIntegrado.h"

#include "DataModule.h"
#include "KyAmpulheta.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "SistemasIntegrados.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uMsgDadosDlg.h"
#include "uSistemaIntegradoVigencia.h"

#include <QScopeGuard>
#include <QSet>
#include <QStyle>

#include <tuple>

namespace cadSistemaIntegrado {

// For columns stored on insert and on change, with audit. Columns joined from other tables leave
// these flags out, so they are shown without being written.
const TKyMetaFieldFlags kCampoGravado = ffInsert | ffModify | ffHistory;
// A detail row's link to its master: filled from the master, stored, read-only, hidden, audited.
const TKyMetaFieldFlags kLigacaoMestre = ffInsert | ffModify | ffReadOnly | ffHide | ffHistory;
// The id behind a typed or searched code: stored, audited, read-only, hidden.
const TKyMetaFieldFlags kIdDoCodigo = ffInsert | ffModify | ffReadOnly | ffHide | ffHistory;

// Shared by the typed-text check of TipoComissao and by the grid's pick list, so what is offered
// and what is accepted agree. The text "UF" is also compared in ComissaoPorUF, in the company
// colouring and in the SQL filter of the state list; a change of spelling has to reach all of
// them.
const QStringList STiposComissao = {QStringLiteral("Emitente"), QStringLiteral("UF")};

// Reads a computed mark from the row at a given index, which need not be the current one. The
// marks come from SQL EXISTS expressions, so 1 means something was found and 0 means nothing was.
bool Verdadeiro(DataSet& DS, int Linha, const char* Campo)
{
    return DS.ViewValue(Linha, DS.FieldByName(QLatin1String(Campo))).toInt() != 0;
}

} // namespace cadSistemaIntegrado

// No dataset is opened here. The order matters: the data sources come first because the pages bind
// to them, and the extra buttons and grid handlers come last because they need the controls the
// pages create.
TFCadSistemaIntegrado::TFCadSistemaIntegrado(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    using namespace cadSistemaIntegrado;
    setObjectName(QStringLiteral("FCadSistemaIntegrado"));
    setWindowTitle(QStringLiteral("Sistemas integrados"));
    setBorderStyle(bsSingle);
    resize(820, 560);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Informe os dados principais do sistema integrado e clique em Avançar para informar os dados"
                    " adicionais.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição"},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // The source passed as second argument is ready once the call returns, which is why the next
    // lines can already use it as a master. The last argument names the column that links a row to
    // its parent.
    dsEmpresa = CriarDetalhe("Empresa", dtsEmpresa, QStringLiteral("SistemaIntegrado_Id"));
    dsComissaoUF = CriarDetalhe("ComissaoUF", dtsComissaoUF, QStringLiteral("SistemaIntegradoEmpresa_Id"));
    // State rows carry the id of a company, not of the system, so they have to follow the company
    // list. Lines follow the itinerary list in the same way.
    dsComissaoUF->setMasterSource(dtsEmpresa);
    dsItinerario = CriarDetalhe("Itinerario", dtsItinerario, QStringLiteral("SistemaIntegrado_Id"));
    dsLinha = CriarDetalhe("Linha", dtsLinha, QStringLiteral("SistemaIntegradoItinerario_Id"));
    dsLinha->setMasterSource(dtsItinerario);
    dsUsuario = CriarDetalhe("Usuario", dtsUsuario, QStringLiteral("SistemaIntegrado_Id"));

    const TSet<TKywwNavButtonStyle> botoes = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh};
    // Filled through .Into while the pages are built. The caption loop and the extra buttons below
    // use these pointers, so they have to stay after the page calls.
    TKywwDBNavigator* navEmpresa = nullptr;
    TKywwDBNavigator* navComissaoUF = nullptr;
    TKywwDBNavigator* navItinerario = nullptr;
    TKywwDBNavigator* navLinha = nullptr;
    TKywwDBNavigator* navUsuario = nullptr;
    // clang-format off
    pagEmpresa = MontarPagina(this, {.Name = "pagEmpresa", .Title = "Empresas",
        .Subtitle = "Informe as empresas participantes do sistema integrado.", .Source = dtsEmpresa,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navEmpresa", .Buttons = botoes, .Into = &navEmpresa},
            {.Kind = ckGrid, .Name = "grdEmpresa", .Into = &grdEmpresa},
            {.Kind = ckGroup, .Name = "grpComissaoUF", .Caption = "Unidades federativas para cálculo da comissão",
             .Source = dtsComissaoUF, .Rows = {
                {.Kind = ckNavigator, .Name = "navComissaoUF", .Buttons = botoes, .Into = &navComissaoUF},
                {.Kind = ckGrid, .Name = "grdComissaoUF", .Lines = 7, .Into = &grdComissaoUF},
            }},
        }});
    pagItinerario = MontarPagina(this, {.Name = "pagItinerario", .Title = "Itinerários",
        .Subtitle = "Informe os itinerários com as respectivas linhas para compôr o sistema integrado.",
        .Source = dtsItinerario,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navItinerario", .Buttons = botoes, .Into = &navItinerario},
            {.Kind = ckGrid, .Name = "grdItinerario", .Into = &grdItinerario},
            {.Kind = ckGroup, .Name = "grpLinha", .Caption = "Linhas", .Source = dtsLinha, .Rows = {
                {.Kind = ckNavigator, .Name = "navLinha", .Buttons = botoes, .Into = &navLinha},
                {.Kind = ckGrid, .Name = "grdLinha", .Lines = 7, .Into = &grdLinha},
            }},
        }});
    pagUsuario = MontarPagina(this, {.Name = "pagUsuario", .Title = "Usuários",
        .Subtitle = "Permissões de acesso ao usuário na consulta de horário.", .Source = dtsUsuario,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navUsuario", .Buttons = botoes, .Into = &navUsuario},
            {.Kind = ckGrid, .Name = "GridUsuarios", .Into = &GridUsuarios},
        }});
    // clang-format on
    for (TKywwDBNavigator* nav : {navEmpresa, navComissaoUF, navItinerario, navLinha, navUsuario})
        nav->Button(nbsInsert)->setCaption(QStringLiteral("Nova"));

    // HabilitarBotoes leaves this button alone, because its list covers the whole system and does
    // not depend on the selected itinerary.
    navItinerarioLinha = BotaoNavegador(navItinerario, {.Name = "navItinerarioLinha",
                                                        .Caption = "Linhas",
                                                        .Icon = QStyle::SP_FileDialogListView,
                                                        .OnClick = [this] { navItinerarioLinhaClick(); }});
    // This button and the next two are kept in members because HabilitarBotoes switches them as
    // the itinerary and line rows change. They must exist before the signals connected at the end
    // of the constructor can fire.
    navLinhaTodas = BotaoNavegador(navLinha, {.Name = "navLinhaTodas",
                                              .Caption = "Todas",
                                              .Icon = QStyle::SP_DialogApplyButton,
                                              .Hint = "Adicionar todas linhas\r\ndo itinerário selecionado.",
                                              .OnClick = [this] { navLinhaTodasClick(); }});
    navLinhaVigencia = BotaoNavegador(navLinha, {.Name = "navLinhaVigencia",
                                                 .Caption = "Vigências",
                                                 .Icon = QStyle::SP_FileDialogDetailedView,
                                                 .Hint = "Vigências para a \r\nlinha selecionada",
                                                 .OnClick = [this] { navLinhaVigenciaClick(); }});
    navLinhaCompVigencia =
        BotaoNavegador(navLinha, {.Name = "navLinhaCompVigencia",
                                  .Caption = "Completar vigências",
                                  .Icon = QStyle::SP_FileDialogNewFolder,
                                  .Hint = "Adicionar vigências para linhas\r\nque ainda não tem vigência.",
                                  .OnClick = [this] { navLinhaCompVigenciaClick(); }});

    grdEmpresa->OnEditButtonClick = [this](TDBGrid&) { grdEmpresaEditButtonClick(); };
    grdComissaoUF->OnEditButtonClick = [this](TDBGrid&) { grdComissaoUFEditButtonClick(); };
    grdItinerario->OnEditButtonClick = [this](TDBGrid&) { grdItinerarioEditButtonClick(); };
    grdLinha->OnEditButtonClick = [this](TDBGrid&) { grdLinhaEditButtonClick(); };
    GridUsuarios->OnEditButtonClick = [this](TDBGrid&) { GridUsuariosEditButtonClick(); };
    // Here the search button is put back whenever the layout changes; the other four grids get
    // theirs in the AfterOpen hooks set by Preparar.
    GridUsuarios->OnLayoutChanged = [this](TKyDBGrid& g) {
        g.SetButtonStyle(QStringLiteral("Usuario_Id"), cbsEllipsis);
    };

    // Tab walks the cells of a row being typed; otherwise it leaves the grid.
    for (TKyDBGrid* g : {grdEmpresa, grdComissaoUF, grdItinerario, grdLinha}) {
        // Turns dgTabs on only while the grid's dataset is editing. A grid without a source or
        // dataset counts as not editing.
        const auto tabulacao = [g] {
            const DataSet* ds = g->DataSource() ? g->DataSource()->DataSet() : nullptr;
            g->SetOption(dgTabs, ds && ds->IsEditing());
        };
        // Sets the starting state, since no state change has been signalled yet.
        tabulacao();
        // The grid is the context object of the connection, so the connection ends with it and the
        // captured pointer is not used afterwards.
        connect(g->DataSource(), &DataSource::stateChange, g, tabulacao);
    }

    // What still lacks: a company by state without states and an itinerary without lines in red,
    // a line without any period in red and one whose periods are all cancelled or over in grey.
    grdEmpresa->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        // Works on the row being painted, not on the current record; a negative index is no data
        // row. A row with TipoComissao "UF" and TemUF 0 turns red, while one with "Emitente" keeps
        // its colour whatever TemUF says.
        const int r = g.DrawnRow();
        if (r >= 0
            && dsEmpresa->ViewValue(r, dsEmpresa->FieldByName(QStringLiteral("TipoComissao")))
                       .toString()
                       .compare(QLatin1String("UF"), Qt::CaseInsensitive)
                   == 0
            && !Verdadeiro(*dsEmpresa, r, "TemUF"))
            fonte = QColor(Qt::red);
    };
    grdItinerario->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        if (g.DrawnRow() >= 0 && !Verdadeiro(*dsItinerario, g.DrawnRow(), "TemLinha"))
            fonte = QColor(Qt::red);
    };
    grdLinha->OnGetColor = [this](TKyDBGrid& g, const Field&, QColor&, QColor& fonte) {
        const int r = g.DrawnRow();
        if (r < 0)
            return;
        // The order of the tests matters. A line with no period has 0 in both marks, so testing
        // TemVigenciaAtiva first would paint it grey instead of red. A line whose single period
        // ended yesterday has TemVigencia 1 and TemVigenciaAtiva 0, and goes grey.
        if (!Verdadeiro(*dsLinha, r, "TemVigencia"))
            fonte = QColor(Qt::red);
        else if (!Verdadeiro(*dsLinha, r, "TemVigenciaAtiva"))
            fonte = QColor(Qt::gray);
    };

    // The state list follows the current company's kind of commission.
    connect(dtsEmpresa, &DataSource::dataChange, this, [this](Field*) { dsComissaoUF->setReadOnly(!ComissaoPorUF()); });
    // Both signals are needed because the buttons depend on the current row and on the dataset
    // state: Atual gives 0 for an itinerary still being inserted, even though a row is there.
    for (TKyDataSource* s : {dtsItinerario, dtsLinha}) {
        connect(s, &DataSource::dataChange, this, [this](Field*) { HabilitarBotoes(); });
        connect(s, &DataSource::stateChange, this, [this] { HabilitarBotoes(); });
    }
}

// The base class runs first and Preparar last, once the links exist. The detail pages open and
// close their datasets with the page; the main page only posts, because Preparar opens dsMestre
// itself. Where a page has two datasets, the parent is listed before its child.
void TFCadSistemaIntegrado::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(pagEmpresa, {dsEmpresa, dsComissaoUF}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagItinerario, {dsItinerario, dsLinha}, {paOpen, paClose, paPost});
    FPageLinks->Add(pagUsuario, {dsUsuario}, {paOpen, paClose, paPost});
    Preparar();
}

// Describes every dataset before the master is opened at the end, since the queries are built from
// these descriptions. The hooks set here also use the grids and buttons made in the constructor.
void TFCadSistemaIntegrado::Preparar()
{
    using namespace cadSistemaIntegrado;
    TFBaseAssDBMap::Preparar();
    dsMestre->setIdField(QStringLiteral("Id"));
    for (TKyZDataSet* ds : {dsEmpresa, dsComissaoUF, dsItinerario, dsLinha})
        ds->setRefreshType(rtAll);
    // Makes one text handler for either end of an itinerary: with "Origem" it works on Origem_Id,
    // Origem_Codigo and Origem_Nome. The lambda keeps only the pointer, so the argument must be a
    // string literal or something else that outlives the form's datasets.
    const auto secao = [this](const char* ponta) {
        return [this, ponta](Field&, const QString& texto) {
            const QString p = QString::fromLatin1(ponta);
            GetEvento().SeccionamentoSetText(*dsItinerario, p + QStringLiteral("_Id"), p + QStringLiteral("_Codigo"),
                                             p + QStringLiteral("_Nome"), texto, false);
        };
    };
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "SistemaIntegrado", .Filter = "SistemaIntegrado.Id IS NULL", .Order = "SistemaIntegrado.Id"}, {
        {.FieldName = "Id", .Origin = "SistemaIntegrado.Id", .DataType = ftInteger, .Flags = ffKey | ffReadOnly},
        {.FieldName = "Descricao", .Origin = "SistemaIntegrado.Descricao", .DataType = ftString,
         .DisplayLabel = "Descrição", .Flags = kCampoGravado | ffRequired},
    });

    // The user types Empresa_Codigo, but the column written is the hidden Empresa_Id; code and
    // name come from the join. The outer join keeps a row in the list even when its company is not
    // found there. TemUF counts state rows whatever the current commission type, so it can be 1
    // for a company by "Emitente".
    dsEmpresa->Metadata().Describe(
        {.TableName = "SistemaIntegradoEmpresa",
         .Joins = "LEFT JOIN (SELECT Pessoa.Id, Pessoa.Nome, PessoaEmpresa.Codigo FROM Pessoa"
                  " JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id) AS Empresa"
                  " ON Empresa.Id = SistemaIntegradoEmpresa.Pessoa_Id_Empresa",
         .Order = "SistemaIntegradoEmpresa.Id"}, {
        {.FieldName = "Id", .Origin = "SistemaIntegradoEmpresa.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "SistemaIntegrado_Id", .Origin = "SistemaIntegradoEmpresa.SistemaIntegrado_Id",
         .DataType = ftInteger, .Flags = kLigacaoMestre},
        {.FieldName = "Empresa_Id", .Origin = "SistemaIntegradoEmpresa.Pessoa_Id_Empresa", .DataType = ftInteger,
         .Flags = kIdDoCodigo},
        {.FieldName = "Empresa_Codigo", .Origin = "Empresa.Codigo", .DataType = ftString, .DisplayLabel = "Empresa",
         .DisplayWidth = 8, .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& texto) {
             // Receives the names of the id, code and name fields together, because the code is
             // not stored: a code without its matching id would leave nothing correct to write.
             GetEvento().EmpresaSetText(*dsEmpresa, QStringLiteral("Empresa_Id"), QStringLiteral("Empresa_Codigo"),
                                        QStringLiteral("Empresa_Nome"), texto);
         }},
        {.FieldName = "Empresa_Nome", .Origin = "Empresa.Nome", .DataType = ftString,
         .DisplayLabel = "Nome da empresa", .DisplayWidth = 40, .Flags = ffReadOnly},
        {.FieldName = "PercParticipacao", .Origin = "SistemaIntegradoEmpresa.PercParticipacao",
         .DataType = ftCurrency, .DisplayFormat = "#,##0.00%", .DisplayLabel = "Participação", .DisplayWidth = 10,
         .DefaultValue = 0, .Flags = kCampoGravado | ffRequired, .MinValue = 0, .MaxValue = 100},
        {.FieldName = "PercComissao", .Origin = "SistemaIntegradoEmpresa.PercComissao", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00%", .DisplayLabel = "Comissão", .DisplayWidth = 10, .DefaultValue = 0,
         .Flags = kCampoGravado | ffRequired, .MinValue = 0, .MaxValue = 100},
        {.FieldName = "TipoComissao", .Origin = "SistemaIntegradoEmpresa.TipoComissao", .DataType = ftString,
         .DisplayLabel = "Tipo comissão", .DisplayWidth = 10, .DefaultValue = "Emitente",
         .Flags = kCampoGravado | ffRequired,
         .OnSetText = [](Field& f, const QString& texto) { GetEvento().EnumSetText(f, texto, STiposComissao); }},
        {.FieldName = "TemUF",
         .Origin = "EXISTS(SELECT * FROM SistemaIntegradoComissaoUF"
                   " WHERE SistemaIntegradoComissaoUF.SistemaIntegradoEmpresa_Id = SistemaIntegradoEmpresa.Id)",
         .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
    });

    // A company no longer by state keeps its state rows, which the list then leaves out.
    dsComissaoUF->Metadata().Describe(
        {.TableName = "SistemaIntegradoComissaoUF",
         .Joins = "LEFT JOIN UF ON UF.Id = SistemaIntegradoComissaoUF.UF_Id",
         .ConstFilter = "EXISTS(SELECT * FROM SistemaIntegradoEmpresa AS EmpresaUF"
                        " WHERE EmpresaUF.Id = SistemaIntegradoComissaoUF.SistemaIntegradoEmpresa_Id"
                        " AND EmpresaUF.TipoComissao = 'UF')",
         .Order = "UF.Sigla"}, {
        {.FieldName = "Id", .Origin = "SistemaIntegradoComissaoUF.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "SistemaIntegradoEmpresa_Id", .Origin = "SistemaIntegradoComissaoUF.SistemaIntegradoEmpresa_Id",
         .DataType = ftInteger, .Flags = kLigacaoMestre},
        {.FieldName = "UF_Id", .Origin = "SistemaIntegradoComissaoUF.UF_Id", .DataType = ftInteger,
         .Flags = kIdDoCodigo},
        {.FieldName = "UF_Sigla", .Origin = "UF.Sigla", .DataType = ftString, .DisplayLabel = "UF", .DisplayWidth = 8,
         .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& texto) {
             GetEvento().UFSetText(*dsComissaoUF, QStringLiteral("UF_Id"), QStringLiteral("UF_Sigla"),
                                   QStringLiteral("UF_Nome"), QString(), texto);
         }},
        {.FieldName = "UF_Nome", .Origin = "UF.Nome", .DataType = ftString, .DisplayLabel = "Nome da UF",
         .DisplayWidth = 40, .Flags = ffReadOnly},
    });

    // Seccionamento is joined twice, once for each end, which is why the aliases Origem and
    // Destino are used in the order and in the field origins. Only the two ids are stored.
    // TemLinha is computed by the database and feeds the red colour of itineraries without lines.
    dsItinerario->Metadata().Describe(
        {.TableName = "SistemaIntegradoItinerario",
         .Joins = "LEFT JOIN Seccionamento AS Origem ON Origem.Id = SistemaIntegradoItinerario.Seccionamento_Id_Origem"
                  " LEFT JOIN Seccionamento AS Destino"
                  " ON Destino.Id = SistemaIntegradoItinerario.Seccionamento_Id_Destino",
         .Order = "Origem.Nome, Destino.Nome"}, {
        {.FieldName = "Id", .Origin = "SistemaIntegradoItinerario.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "SistemaIntegrado_Id", .Origin = "SistemaIntegradoItinerario.SistemaIntegrado_Id",
         .DataType = ftInteger, .Flags = kLigacaoMestre},
        {.FieldName = "Origem_Id", .Origin = "SistemaIntegradoItinerario.Seccionamento_Id_Origem",
         .DataType = ftInteger, .Flags = kIdDoCodigo},
        {.FieldName = "Origem_Codigo", .Origin = "Origem.Codigo", .DataType = ftString, .DisplayLabel = "Origem",
         .DisplayWidth = 8, .Flags = ffRequired, .OnSetText = secao("Origem")},
        {.FieldName = "Origem_Nome", .Origin = "Origem.Nome", .DataType = ftString, .DisplayLabel = "Nome da origem",
         .DisplayWidth = 30, .Flags = ffReadOnly},
        {.FieldName = "Destino_Id", .Origin = "SistemaIntegradoItinerario.Seccionamento_Id_Destino",
         .DataType = ftInteger, .Flags = kIdDoCodigo},
        {.FieldName = "Destino_Codigo", .Origin = "Destino.Codigo", .DataType = ftString, .DisplayLabel = "Destino",
         .DisplayWidth = 8, .Flags = ffRequired, .OnSetText = secao("Destino")},
        {.FieldName = "Destino_Nome", .Origin = "Destino.Nome", .DataType = ftString,
         .DisplayLabel = "Nome do destino", .DisplayWidth = 30, .Flags = ffReadOnly},
        {.FieldName = "TemLinha",
         .Origin = "EXISTS(SELECT * FROM SistemaIntegradoLinha"
                   " WHERE SistemaIntegradoLinha.SistemaIntegradoItinerario_Id = SistemaIntegradoItinerario.Id)",
         .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
    });

    // A period counts as active when it has no row in VigenciaCancel and its DataFinal is null or
    // not yet past. On 10 March, one ending on 10 March is still active and one ending on 9 March
    // is not. The starting date is not looked at, so a period that begins next month also counts
    // as active.
    dsLinha->Metadata().Describe(
        {.TableName = "SistemaIntegradoLinha",
         .Joins = "LEFT JOIN Linha ON Linha.Id = SistemaIntegradoLinha.Linha_Id"
                  " LEFT JOIN Seccionamento AS LinhaOrigem ON LinhaOrigem.Id = Linha.SeccionamentoOrigem_Id"
                  " LEFT JOIN Seccionamento AS LinhaDestino ON LinhaDestino.Id = Linha.SeccionamentoDestino_Id",
         .Order = "Linha.Codigo"}, {
        {.FieldName = "Id", .Origin = "SistemaIntegradoLinha.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "SistemaIntegradoItinerario_Id", .Origin = "SistemaIntegradoLinha.SistemaIntegradoItinerario_Id",
         .DataType = ftInteger, .Flags = kLigacaoMestre},
        {.FieldName = "Linha_Id", .Origin = "SistemaIntegradoLinha.Linha_Id", .DataType = ftInteger,
         .Flags = kIdDoCodigo},
        {.FieldName = "Linha_Codigo", .Origin = "Linha.Codigo", .DataType = ftString, .DisplayLabel = "Linha",
         .DisplayWidth = 8, .Flags = ffRequired,
         .OnSetText = [this](Field&, const QString& texto) {
             GetEvento().LinhaSetText(*dsLinha, QStringLiteral("Linha_Id"), QStringLiteral("Linha_Codigo"),
                                      QStringLiteral("Linha_Descricao"), texto);
         }},
        {.FieldName = "Linha_Descricao", .Origin = "CONCAT(LinhaOrigem.Nome, ' x ', LinhaDestino.Nome)",
         .DataType = ftString, .DisplayLabel = "Descrição da linha", .DisplayWidth = 50, .Flags = ffReadOnly},
        {.FieldName = "TemVigencia",
         .Origin = "EXISTS(SELECT * FROM SistemaIntegradoVigencia"
                   " WHERE SistemaIntegradoVigencia.SistemaIntegradoLinha_Id = SistemaIntegradoLinha.Id)",
         .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
        {.FieldName = "TemVigenciaAtiva",
         .Origin = "EXISTS(SELECT * FROM SistemaIntegradoVigencia"
                   " JOIN Vigencia ON Vigencia.Id = SistemaIntegradoVigencia.Vigencia_Id"
                   " LEFT JOIN VigenciaCancel ON VigenciaCancel.Vigencia_Id = Vigencia.Id"
                   " WHERE SistemaIntegradoVigencia.SistemaIntegradoLinha_Id = SistemaIntegradoLinha.Id"
                   " AND VigenciaCancel.Id IS NULL"
                   " AND (Vigencia.DataFinal IS NULL OR Vigencia.DataFinal >= CURRENT_DATE))",
         .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
    });

    // Unlike in the other lists, the user is typed by id, so Usuario_Id is both the visible column
    // and the stored one. Name and login are joined for display only.
    dsUsuario->Metadata().Describe(
        {.TableName = "SistemaIntegradoUsuarios",
         .Joins = "LEFT JOIN Usuarios ON Usuarios.IdUser = SistemaIntegradoUsuarios.Usuario_Id ",
         .Order = "SistemaIntegradoUsuarios.Id"}, {
        {.FieldName = "Id", .Origin = "SistemaIntegradoUsuarios.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "SistemaIntegrado_Id", .Origin = "SistemaIntegradoUsuarios.SistemaIntegrado_Id",
         .DataType = ftInteger, .Flags = ffInsert | ffModify | ffHide},
        {.FieldName = "Usuario_Id", .Origin = "SistemaIntegradoUsuarios.Usuario_Id", .DataType = ftInteger,
         .DisplayLabel = "Usuário", .DisplayWidth = 8, .Flags = ffInsert | ffModify | ffRequired,
         .OnSetText = [this](Field& f, const QString& texto) {
             GetEvento().LookupSetText(f, dsUsuario->FieldByName(QStringLiteral("Usuario_Nome")),
                                       QStringLiteral("IdUser"), QStringLiteral("Nome"), QStringLiteral("Usuarios"),
                                       QString(), texto, QStringLiteral("Usuário não cadastrado ou indisponível: %s"));
         }},
        {.FieldName = "Usuario_Nome", .Origin = "Usuarios.Nome", .DataType = ftString, .DisplayLabel = "Nome",
         .DisplayWidth = 45, .Flags = ffReadOnly},
        {.FieldName = "Usuario_Login", .Origin = "Usuarios.Login", .DataType = ftString, .DisplayLabel = "Login",
         .DisplayWidth = 25, .Flags = ffReadOnly},
    });
    // clang-format on

    // What hangs from a deleted row goes with it, in the delete's transaction; the users of a
    // system stay.
    dsMestre->BeforeDelete = [this](DataSet&) { ExcluirTudo({dsEmpresa, dsItinerario}); };
    // Deletes by company id on the dataset's own connection instead of walking dsComissaoUF. That
    // list filters out the states of a company no longer by state, so rows deleted through it
    // would leave those behind.
    dsEmpresa->BeforeDelete = [this](DataSet&) {
        ExcluirUFsEmpresaSistemaIntegrado(*dsEmpresa->Connection(), Atual(dsEmpresa));
    };
    dsItinerario->BeforeDelete = [this](DataSet&) {
        ExcluirLinhasItinerarioSistemaIntegrado(*dsItinerario->Connection(), Atual(dsItinerario));
    };
    dsLinha->BeforeDelete = [this](DataSet&) {
        ExcluirVigenciasLinhaSistemaIntegrado(*dsLinha->Connection(), Atual(dsLinha));
    };
    // Refuses an itinerary that starts and ends at the same point, before it is written: origin
    // "12" with destination "12" raises the error on the destination field. An empty destination
    // is passed over here, as the field is already marked as required.
    dsItinerario->BeforePost = [this](DataSet&) {
        Field& destino = dsItinerario->FieldByName(QStringLiteral("Destino_Codigo"));
        if (!destino.IsNull()
            && destino.AsString() == dsItinerario->FieldByName(QStringLiteral("Origem_Codigo")).AsString())
            RaiseFieldErrorFmt(&destino, QStringLiteral("Valor inválido no campo '%s'"), {QStringLiteral("Destino")});
    };

    // The marks of the master rows follow what was written under them.
    const auto releEmpresa = [this](DataSet&) {
        // Rereads only a row at rest, because a refresh during typing would put the stored values
        // over what was typed. An empty list has no row to reread.
        if (dsEmpresa->Active() && dsEmpresa->State() == TDataSetState::dsBrowse && !dsEmpresa->IsEmpty())
            dsEmpresa->RefreshRecord();
    };
    // Deletes matter as much as posts: TemUF goes from 0 to 1 with the first state and back to 0
    // when the last one is removed, and the company's red colour follows it.
    dsComissaoUF->AfterPost = releEmpresa;
    dsComissaoUF->AfterDelete = releEmpresa;
    const auto releItinerario = [this](DataSet&) {
        if (dsItinerario->Active() && dsItinerario->State() == TDataSetState::dsBrowse && !dsItinerario->IsEmpty())
            dsItinerario->RefreshRecord();
    };
    // Same link one level over: the first line posted clears the red of its itinerary, and
    // deleting the last one brings it back.
    dsLinha->AfterPost = releItinerario;
    dsLinha->AfterDelete = releItinerario;
    // The state list is filtered by the TipoComissao stored in the database, and changing that
    // leaves the company id as it was. Closing and opening the list makes the filter run again:
    // going from "Emitente" to "UF" brings back states kept from before, and the opposite change
    // hides them.
    dsEmpresa->AfterPost = [this](DataSet&) {
        if (dsComissaoUF->Active()) {
            dsComissaoUF->Close();
            dsComissaoUF->Open();
        }
        // Set again from the posted row, so that states can be entered as soon as a company is
        // saved with "UF".
        dsComissaoUF->setReadOnly(!ComissaoPorUF());
    };

    // Applied on every open, because the page links close and reopen this dataset as the user
    // moves between pages. The other AfterOpen hooks do the same for their grids.
    dsEmpresa->AfterOpen = [this](DataSet&) {
        grdEmpresa->SetButtonStyle(QStringLiteral("Empresa_Codigo"), cbsEllipsis);
        grdEmpresa->SetPickList(QStringLiteral("TipoComissao"), cadSistemaIntegrado::STiposComissao);
    };
    dsComissaoUF->AfterOpen = [this](DataSet&) {
        grdComissaoUF->SetButtonStyle(QStringLiteral("UF_Sigla"), cbsEllipsis);
    };
    dsItinerario->AfterOpen = [this](DataSet&) {
        grdItinerario->SetButtonStyle(QStringLiteral("Origem_Codigo"), cbsEllipsis);
        grdItinerario->SetButtonStyle(QStringLiteral("Destino_Codigo"), cbsEllipsis);
    };
    dsLinha->AfterOpen = [this](DataSet&) { grdLinha->SetButtonStyle(QStringLiteral("Linha_Codigo"), cbsEllipsis); };
    // The description above filters on a null key, so the form opens with no system loaded until
    // one is inserted or found through navMestreLocalizarClick.
    dsMestre->Open();
    // Gives the buttons their first state without waiting for a signal from the itinerary or line
    // lists.
    HabilitarBotoes();
}

// Returns the id of the current stored row, or 0 when the dataset is closed, empty or inserting a
// row. A stored row being edited still gives its id. Callers that need a saved row test for 0 or
// save first.
int TFCadSistemaIntegrado::Atual(const TKyZDataSet* DS)
{
    if (!DS->Active() || DS->IsEmpty() || DS->State() == TDataSetState::dsInsert)
        return 0;
    return DS->FieldByName(QStringLiteral("Id")).AsInteger();
}

// Reads the current company, including a type typed but not yet posted. A closed or empty list
// gives false, which makes the state list read-only. Case is ignored, as in the colouring of the
// companies.
bool TFCadSistemaIntegrado::ComissaoPorUF() const
{
    return dsEmpresa->Active() && !dsEmpresa->IsEmpty()
           && dsEmpresa->FieldByName(QStringLiteral("TipoComissao"))
                      .AsString()
                      .compare(QLatin1String("UF"), Qt::CaseInsensitive)
                  == 0;
}

// Adding all lines needs a saved itinerary, because the new rows carry its id. The two period
// buttons only need some line row, even one still being typed, as their handlers save it before
// going on.
void TFCadSistemaIntegrado::HabilitarBotoes()
{
    navLinhaTodas->setEnabled(Atual(dsItinerario) != 0);
    const bool linha = dsLinha->Active() && !dsLinha->IsEmpty();
    navLinhaVigencia->setEnabled(linha);
    navLinhaCompVigencia->setEnabled(linha);
}

// Swaps the filter for the chosen id, so id 12 gives "SistemaIntegrado.Id = 12". A cancelled
// search leaves the present filter and record as they are.
void TFCadSistemaIntegrado::navMestreLocalizarClick()
{
    TSistemaIntegrado s;
    if (GetBusca().SistemaIntegrado(s, false))
        Filtrar(dsMestre, QStringLiteral("SistemaIntegrado.Id = ") + QString::number(s.Id));
}

// The record check comes before the query, since Atual would pass 0 for a system not yet saved.
// The query stays owned here and is only lent to the message window, and its row count goes into
// the title.
void TFCadSistemaIntegrado::navItinerarioLinhaClick()
{
    VerificarRegistro();
    auto q = LinhasDoSistemaIntegrado(*dsMestre->Connection(), Atual(dsMestre));
    MsgDadosInformacao(q.get(), 350, 400,
                       QString::number(q->RecordCount()) + QStringLiteral(" linha(s) ativa(s) no sistema integrado"));
}

// Fetches the lines that fit the saved itinerary, shows them for confirmation and appends those
// not yet listed. Nothing is saved or changed until the user agrees. Each line is posted on its
// own, so the AfterPost hook also updates the mark of the itinerary.
void TFCadSistemaIntegrado::navLinhaTodasClick()
{
    const int itinerario = Atual(dsItinerario);
    if (itinerario == 0)
        return;
    auto linhas = LinhasDoItinerarioSistemaIntegrado(*dsLinha->Connection(), itinerario);
    if (linhas->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    // Hidden from the confirmation window only; the loop below still reads it to fill Linha_Id.
    linhas->FieldByName("Id").setVisible(false);
    // Only the first entry names std::tuple, and the others take their type from it. A new column
    // needs the same three parts: field, label and width.
    for (const auto& [campo, rotulo, largura] :
         {std::tuple{"Codigo", "Código", 6}, {"Descricao", "Descrição", 30}, {"Empresa", "Empresa", 20}}) {
        Field& f = linhas->FieldByName(QLatin1String(campo));
        f.setDisplayLabel(QString::fromUtf8(rotulo));
        f.setDisplayWidth(largura);
    }
    if (!MsgDadosConfirmacao(linhas.get(), 400, 400, QStringLiteral("Deseja adicionar as linhas abaixo?")))
        return;
    // A line still being typed is posted first, so that its code enters the set of listed codes
    // and it is not caught half done by the appends. The list may be closed after this, hence the
    // check that follows.
    SalvarTudo({dsLinha});
    if (!dsLinha->Active())
        dsLinha->Open();
    // Remembers the row to go back to; it stays unassigned when the list is empty, and then no row
    // is looked for at the end.
    const Variant anterior = dsLinha->IsEmpty() ? Variant() : dsLinha->FieldByName(QStringLiteral("Id")).Value();
    grdLinha->setEnabled(false);
    // Runs on every way out, including an error in the middle of the loop, so the grid can't be
    // left disabled.
    auto voltar = qScopeGuard([&] {
        grdLinha->setEnabled(true);
        if (!anterior.isNullOrUnassigned())
            dsLinha->Locate(QStringLiteral("Id"), anterior);
    });
    // Codes already in the list, read by row index without moving the current record. With 101
    // listed and a query giving 101, 102 and 102, the first is skipped, one 102 is added and the
    // repeat is skipped because its code joins the set after the post.
    QSet<QString> listadas;
    for (int i = 0; i < dsLinha->RecordCount(); ++i)
        listadas.insert(dsLinha->ViewValue(i, dsLinha->FieldByName(QStringLiteral("Linha_Codigo"))).toString());
    for (linhas->First(); !linhas->Eof(); linhas->Next()) {
        const QString codigo = linhas->FieldByName("Codigo").AsString();
        if (listadas.contains(codigo))
            continue;
        dsLinha->Append();
        // The id and description are declared read-only for the user, so the values are forced in.
        // They come from the row already fetched, which keeps id, code and description consistent.
        // The link to the itinerary is not set here, being filled from the master.
        dsLinha->ForceValue(QStringLiteral("Linha_Id"), linhas->FieldByName("Id").Value());
        dsLinha->ForceValue(QStringLiteral("Linha_Codigo"), Variant(codigo));
        dsLinha->ForceValue(QStringLiteral("Linha_Descricao"), linhas->FieldByName("Descricao").Value());
        dsLinha->Post();
        listadas.insert(codigo);
    }
}

// Saving comes before Atual because a line being inserted has no id yet and would give 0. The row
// is reread after the period window closes, since its two period marks, and so its colour, may
// have changed there.
void TFCadSistemaIntegrado::navLinhaVigenciaClick()
{
    if (dsLinha->IsEditing())
        SalvarTudo({dsLinha});
    const int linha = Atual(dsLinha);
    if (linha == 0)
        return;
    ExecutarSistemaIntegradoVigencia(linha);
    dsLinha->RefreshRecord();
}

// Asks for the starting date, with today proposed, and then fills in periods for the current
// itinerary as a whole, not just the selected line. Cancelling the date returns before anything is
// saved.
void TFCadSistemaIntegrado::navLinhaCompVigenciaClick()
{
    TDateTime data = TDateTime::now().datePart();
    if (!TKyDateDlg::ClassExecute(QStringLiteral("Completar vigências"), QStringLiteral("Data inicial"), data))
        return;
    if (dsLinha->IsEditing())
        SalvarTudo({dsLinha});
    const Variant anterior = dsLinha->IsEmpty() ? Variant() : dsLinha->FieldByName(QStringLiteral("Id")).Value();
    // Declared before the guard, so it is destroyed after it and still covers the refresh the
    // guard does.
    TAmpulheta ampulheta;
    grdLinha->setEnabled(false);
    // The grid is enabled and the list refreshed before the former line is looked up, so the
    // search runs on the fresh rows. The itinerary is reread only when it is not being typed.
    auto voltar = qScopeGuard([&] {
        grdLinha->setEnabled(true);
        // What the database holds now, whether the run went through or not.
        dsLinha->RefreshAll();
        if (!anterior.isNullOrUnassigned())
            dsLinha->Locate(QStringLiteral("Id"), anterior);
        if (dsItinerario->State() == TDataSetState::dsBrowse && !dsItinerario->IsEmpty())
            dsItinerario->RefreshRecord();
    });
    // Works straight on the connection, so the open datasets know nothing of the new periods until
    // the guard refreshes them.
    CompletarVigenciasSistemaIntegrado(*dsLinha->Connection(), Atual(dsItinerario), data);
}

// The column is tested first, so the search window does not open from another column. Id, code and
// name are filled together, because the id is what is stored and the others are what the user
// sees.
void TFCadSistemaIntegrado::grdEmpresaEditButtonClick()
{
    TEmpresa e;
    if (BuscaNaColuna(*grdEmpresa, "Empresa_Codigo") && GetBusca().Empresa(e, false))
        PreencherDaBusca(*dsEmpresa, {{"Empresa_Id", Variant(e.Id)},
                                      {"Empresa_Codigo", Variant(e.Codigo)},
                                      {"Empresa_Nome", Variant(e.NomeUsual)}});
}

// The commission type is tested before the search opens, as the state list is read-only for a
// company not paid by state.
void TFCadSistemaIntegrado::grdComissaoUFEditButtonClick()
{
    TUF uf;
    if (BuscaNaColuna(*grdComissaoUF, "UF_Sigla") && ComissaoPorUF() && GetBusca().UF(uf))
        PreencherDaBusca(*dsComissaoUF,
                         {{"UF_Id", Variant(uf.Id)}, {"UF_Sigla", Variant(uf.Sigla)}, {"UF_Nome", Variant(uf.Nome)}});
}

// Finds which end the clicked column belongs to and searches for that one only. A cancelled search
// leaves the row untouched.
void TFCadSistemaIntegrado::grdItinerarioEditButtonClick()
{
    for (const char* ponta : {"Origem", "Destino"}) {
        const QByteArray codigo = QByteArray(ponta) + "_Codigo";
        if (!BuscaNaColuna(*grdItinerario, codigo.constData()))
            continue;
        TSeccionamento s;
        if (!GetBusca().Seccionamento(s, false))
            return;
        // These arrays are kept in named variables because the call below takes bare pointers into
        // them, which must stay valid until it returns.
        const QByteArray id = QByteArray(ponta) + "_Id";
        const QByteArray nome = QByteArray(ponta) + "_Nome";
        PreencherDaBusca(*dsItinerario, {{id.constData(), Variant(s.Id)},
                                         {codigo.constData(), Variant(s.Codigo)},
                                         {nome.constData(), Variant(s.Nome)}});
        return;
    }
}

void TFCadSistemaIntegrado::grdLinhaEditButtonClick()
{
    TLinha l;
    if (BuscaNaColuna(*grdLinha, "Linha_Codigo") && GetBusca().Linha(l, false))
        PreencherDaBusca(*dsLinha, {{"Linha_Id", Variant(l.Id)},
                                    {"Linha_Codigo", Variant(l.Codigo)},
                                    {"Linha_Descricao", Variant(l.Descricao)}});
}

// No column test is made here, as Usuario_Id is the only column given a search button. The row is
// posted at once after the choice, while the other grids leave it open for the user to finish.
void TFCadSistemaIntegrado::GridUsuariosEditButtonClick()
{
    TUsuario u;
    if (!GetBusca().Usuario(u, QString()))
        return;
    PreencherDaBusca(
        *dsUsuario,
        {{"Usuario_Id", Variant(u.Id)}, {"Usuario_Nome", Variant(u.Nome)}, {"Usuario_Login", Variant(u.Login)}});
    dsUsuario->Post();
}

TFCadSistemaIntegrado* ExibirCadSistemaIntegrado()
{
    return ShowForm<TFCadSistemaIntegrado>(nullptr);
}
