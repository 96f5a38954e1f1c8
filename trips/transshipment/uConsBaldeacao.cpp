/*
 * Runs the transshipment query as a wizard of three pages: parameters, sections and result.
 * Entering the result page validates the edits, gathers them into a TParametrosConsBaldeacao and
 * opens a new query, which the grid, the driver edits, the report and the export then share
 * through QBaldeacao. FUltimos keeps the parameters of the last opened query, so a refresh repeats
 * it without reading the pages again. The section list is a dataset of the screen, filled by typed
 * codes, by state or by group. The pages are built once, in the constructor, before any of this
 * can run.
 */
#include "uConsBaldeacao.h"

#include "DataModule.h"
#include "Exception.h"
#include "FiltrosTransito.h"
#include "KyConnect.h"
#include "KyControls.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyGridExport.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyWaitDlg.h"
#include "KywwDBNavigator.h"
#include "ListaAgencias.h"
#include "uBusca.h"
#include "uLigarCodigo.h"
#include "uLocalizarViagemDlg.h"
#include "uRSClientZeos.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMenu>

namespace consBaldeacaoTela {

// How the result's columns show, in the query's order.
struct TColunaBaldeacao {
    const char* Campo;
    // Null leaves the field's own label as it is.
    const char* Rotulo;
    // Zero leaves the field's own width as it is.
    int Largura;
    // Null sets no format; only Horario has one, showing hours and minutes.
    const char* Formato;
    bool Visivel;
};
// AbrirResultado finds the fields by name, so moving an entry here does not move a column in the
// grid. The two driver columns are hidden because the edits below the grid show them for the
// current row; Viagem_Id and TempoTotal serve the ordering and are hidden without a label.
const TColunaBaldeacao kColunas[] = {
    {"DataOperacao", "Data registro", 10, nullptr, true},
    {"VeiculoBaldeado", "Veículo baldeado", 16, nullptr, true},
    {"VeiculoEntrou", "Veículo entrou", 14, nullptr, true},
    {"DataViagem", "Viagem", 10, nullptr, true},
    {"Horario", "Horário", 7, "hh:nn", true},
    {"Periodo", "Período", 25, nullptr, false},
    {"PessoaAutorizacao_Nome", "Autorizado por", 50, nullptr, true},
    {"Seccionamento_Nome", "Seccionamento", 40, nullptr, true},
    {"Linha_Descricao", "Linha", 50, nullptr, true},
    {"MotivoBaldeacao_Descricao", "Motivo da baldeação", 30, nullptr, true},
    {"Obs", "Obs", 50, nullptr, true},
    {"VizoViagem", "Vizo de viagem", 14, nullptr, true},
    {"MotoristaChegada", "Motorista chegou", 30, nullptr, false},
    {"MotoristaSaida", "Motorista saíu", 30, nullptr, false},
    {"Viagem_Id", nullptr, 0, nullptr, false},
    {"TempoTotal", nullptr, 0, nullptr, false},
};

// Line breaks of a note as one blank each.
QString UmaLinha(QString s)
{
    // The pair must go first: replaced one by one, its two characters would give two blanks. A
    // note of "a", CR LF, "b", LF, "c" becomes "a b c".
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

} // namespace consBaldeacaoTela

using namespace consBaldeacaoTela;
using namespace filtrosTransito;

TFConsBaldeacao::TFConsBaldeacao(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FConsBaldeacao"));
    setWindowTitle(QStringLiteral("Consulta de baldeação"));
    resize(860, 600);
    // The base class supplies pagMestre; the next two calls each create a page in Assistente, so
    // their order here is the order in which the pages are created.
    MontarParametros();
    MontarSeccionamentos();
    MontarResultado();
}

void TFConsBaldeacao::MontarParametros()
{
    using K = TKyJvWizardButtonKind;
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros necessários para a consulta."));
    pagMestre->setVisibleButtons({K::Back, K::Next, K::Cancel});
    // Back is visible but left out of the enabled buttons, as no page comes before this one.
    pagMestre->setEnabledButtons({K::Next, K::Cancel});

    // clang-format off
    MontarControles(pagMestre, {
        {.Kind = ckGroup, .Caption = "Data baldeação", .Width = 28, .Rows = LinhasPeriodo(
            {.Name = "edtDataOperacao_Inicial", .Into = &edtDataOperacao_Inicial},
            {.Name = "edtDataOperacao_Final", .Into = &edtDataOperacao_Final})},
        {.Kind = ckGroup, .Caption = "Vizo de viagem", .Width = 26, .Beside = true, .Rows = {
            {.Name = "edtVizoViagemInicial", .Caption = "Número inicial", .Width = 10, .DataType = dtInteger,
             .Into = &edtVizoViagemInicial},
            {.Name = "edtVizoViagemFinal", .Caption = "Número final", .Width = 10, .Beside = true,
             .DataType = dtInteger, .Into = &edtVizoViagemFinal},
        }},
        {.Kind = ckGroup, .Caption = "Veículo", .Rows = {
            {.Kind = ckComboEdit, .Name = "edtVeiculo_Codigo", .Caption = "Código", .Width = 8,
             .Into = &edtVeiculo_Codigo},
            LinhaLeitura({.Name = "edtVeiculo_Placa", .Caption = "Placa", .Width = 10, .Beside = true,
                .Into = &edtVeiculo_Placa}),
            LinhaLeitura({.Name = "edtVeiculo_Empresa", .Caption = "Empresa", .Width = 25, .Beside = true,
                .Into = &edtVeiculo_Empresa}),
            {.Kind = ckComboBox, .Name = "cbxTipoVeiculo", .Caption = "Tipo de veículo", .Width = 12, .Beside = true,
             .Items = {"", "Rodoviário", "Encomenda"}, .Style = csDropDownList, .Into = &cbxTipoVeiculo},
        }},
        {.Kind = ckGroup, .Rows = JuntarLinhas({
            {{.Kind = ckComboEdit, .Name = "edtHorario", .Caption = "Horário", .Width = 9, .DataType = dtTime,
              .DisplayFormat = "hh:nn:ss", .Into = &edtHorario}},
            LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 7, .Beside = true,
                              .StrZero = 5, .Into = &edtLinha_Codigo},
                             "edtLinha_Descricao", &edtLinha_Descricao),
            LinhasCodigoNome({.Name = "edtMotivoBaldeacao_Id", .Caption = "Motivo baldeação", .Width = 6,
                              .DataType = dtInteger, .Into = &edtMotivoBaldeacao_Id},
                             "edtMotivoBaldeacao_Descricao", &edtMotivoBaldeacao_Descricao),
            {LinhaSimNao({.Name = "cbxEmTrecho", .Caption = "Em trecho?", .Width = 6, .Beside = true,
                          .Into = &cbxEmTrecho}, true)},
            LinhasCodigoNome({.Name = "edtMotorista_Codigo", .Caption = "Motorista", .StrZero = 6,
                              .Into = &edtMotorista_Codigo},
                             "edtMotorista_Nome", &edtMotorista_Nome),
        })},
    });
    // clang-format on

    // Look-ups: each when its edit is validated; an empty edit clears its companions.
    LigarCodigo(edtVeiculo_Codigo, {edtVeiculo_Placa, edtVeiculo_Empresa}, LigacaoVeiculoBaldeacao());
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, LigacaoLinhaBaldeacao());
    // With true only active reasons are accepted, so the id of an inactive one is refused here.
    LigarCodigo(edtMotivoBaldeacao_Id, {edtMotivoBaldeacao_Descricao}, LigacaoMotivoBaldeacao(true));
    LigarCodigo(edtMotorista_Codigo, {edtMotorista_Nome}, ligacaoCodigo::Funcionario());
    // The time has no code look-up. Its button searches for a trip and takes both the time and the
    // line from it.
    edtHorario->OnButtonClick = [this](QObject*) { edtHorarioButtonClick(); };
}

void TFConsBaldeacao::MontarSeccionamentos()
{
    using K = TKyJvWizardButtonKind;
    cdsSeccEmbarque = new TKyClientDataSet(this);
    cdsSeccEmbarque->setObjectName(QStringLiteral("cdsSeccEmbarque"));
    // Defines the columns, so it has to run before the index on Id and the handler on Codigo can
    // refer to them.
    PrepararSeccionamentosBaldeacao(*cdsSeccEmbarque);
    // A section is in the list once.
    cdsSeccEmbarque->AddIndex(QStringLiteral("IX_Seccionamento"), QStringLiteral("Id"), true);
    // Typing a code does not simply store the text: the look-up fills the whole current row,
    // including the hidden Id that the query filters by. An empty code empties the row and an
    // unknown one raises.
    cdsSeccEmbarque->FieldByName("Codigo").OnSetText = [this](Field&, const QString& texto) {
        SeccionamentoBaldeacaoPorCodigo(*cdsSeccEmbarque, DM->ConnectionLeitura, texto);
    };
    dtsSeccEmbarque = new TKyDataSource(cdsSeccEmbarque, this);

    pagSeccionamentos = new WizardPage(Assistente);
    pagSeccionamentos->setObjectName(QStringLiteral("pagSeccionamentos"));
    pagSeccionamentos->setTitle(QStringLiteral("Seccionamentos"));
    pagSeccionamentos->setSubtitle(QStringLiteral("Informe os seccionamentos e clique em avançar."));
    pagSeccionamentos->setVisibleButtons({K::Back, K::Next, K::Cancel});
    pagSeccionamentos->setEnabledButtons({K::Back, K::Next, K::Cancel});
    navSeccEmbarque = new TKywwDBNavigator(pagSeccionamentos);
    navSeccEmbarque->setObjectName(QStringLiteral("navSeccEmbarque"));
    navSeccEmbarque->setDataSource(dtsSeccEmbarque);
    // Movement is left to the grid, and the rows are entered on this screen, so the navigator
    // keeps its editing buttons and gains the three below.
    for (TKywwNavButtonStyle s : {nbsFirst, nbsPrior, nbsNext, nbsLast, nbsRefresh})
        navSeccEmbarque->Button(s)->setVisible(false);
    navSeccEmbarqueUF = BotaoNavegador(
        navSeccEmbarque, {.Name = "navSeccEmbarqueUF", .Caption = "UF", .Icon = QStyle::SP_DirIcon, .OnClick = [this] {
                              navSeccEmbarqueUFClick();
                          }});
    navSeccEmbarqueGrupo = BotaoNavegador(navSeccEmbarque, {.Name = "navSeccEmbarqueGrupo",
                                                            .Caption = "Grupo",
                                                            .Icon = QStyle::SP_DirOpenIcon,
                                                            .OnClick = [this] { navSeccEmbarqueGrupoClick(); }});
    navSeccEmbarqueLimpar = BotaoNavegador(navSeccEmbarque, {.Name = "navSeccEmbarqueLimpar",
                                                             .Caption = "Limpar",
                                                             .Icon = QStyle::SP_TrashIcon,
                                                             .Hint = "Excluir todos registros",
                                                             .OnClick = [this] { navSeccEmbarqueLimparClick(); }});
    grdSeccEmbarque = new TKyDBGrid(pagSeccionamentos);
    grdSeccEmbarque->setObjectName(QStringLiteral("grdSeccEmbarque"));
    grdSeccEmbarque->setDataSource(dtsSeccEmbarque);
    navSeccEmbarque->BindGridKeys(grdSeccEmbarque);
    auto* l = new QVBoxLayout(pagSeccionamentos);
    l->addWidget(navSeccEmbarque);
    l->addWidget(grdSeccEmbarque, 1);
}

void TFConsBaldeacao::MontarResultado()
{
    using K = TKyJvWizardButtonKind;
    pagResultado = new WizardPage(Assistente);
    pagResultado->setObjectName(QStringLiteral("pagResultado"));
    pagResultado->setTitle(QStringLiteral("Resultado"));
    pagResultado->setSubtitle(QStringLiteral("Resultado encontrado pela consulta."));
    pagResultado->setVisibleButtons({K::Back, K::Cancel});
    pagResultado->setEnabledButtons({K::Back, K::Cancel});
    // Starts without a dataset; AbrirResultado attaches a new query on each run.
    dtsBaldeacao = new TKyDataSource(this);
    navBaldeacao = new TKywwDBNavigator(pagResultado);
    navBaldeacao->setObjectName(QStringLiteral("navBaldeacao"));
    navBaldeacao->setDataSource(dtsBaldeacao);
    // The result is only read, so the navigator's own buttons are all hidden. The three buttons
    // that follow are added after this loop and therefore stay visible.
    for (int i = 0; i < navBaldeacao->ButtonCount(); ++i)
        navBaldeacao->Buttons(i)->setVisible(false);
    navBaldeacaoAtualizar = BotaoNavegador(navBaldeacao, {.Name = "navBaldeacaoAtualizar",
                                                          .Caption = "Atualizar",
                                                          .Icon = QStyle::SP_BrowserReload,
                                                          .Hint = "Atualizar dados",
                                                          .OnClick = [this] { Atualizar(); }});
    navBaldeacaoImprimir = BotaoNavegador(navBaldeacao, {.Name = "navBaldeacaoImprimir",
                                                         .Caption = "Imprimir",
                                                         .Icon = QStyle::SP_FileIcon,
                                                         .OnClick = [this] { Imprimir(); }});
    navBaldeacaoExportar = BotaoNavegador(navBaldeacao, {.Name = "navBaldeacaoExportar",
                                                         .Caption = "Exportar",
                                                         .Icon = QStyle::SP_DialogSaveButton,
                                                         .OnClick = [this] { Exportar(); }});

    grdBaldeacao = new TKyDBGrid(pagResultado);
    grdBaldeacao->setObjectName(QStringLiteral("grdBaldeacao"));
    grdBaldeacao->setReadOnly(true);
    grdBaldeacao->setDataSource(dtsBaldeacao);
    popBaldeacao = new QMenu(this);
    popBaldeacao->setObjectName(QStringLiteral("popBaldeacao"));
    const auto item = [this](const char* texto, std::function<void()> f) {
        QAction* a = popBaldeacao->addAction(QString::fromUtf8(texto));
        // The action is copied into the slot because it runs long after this method has returned.
        // The check in front of it covers all menu entries, so each does nothing while there is no
        // open result and the actions themselves need not test QBaldeacao.
        KyConnect(a, &QAction::triggered, this, [this, f] {
            if (!QBaldeacao || !QBaldeacao->Active())
                return;
            f();
        });
    };
    item("Copiar a célula selecionada", [this] { CopiarCelula(grdBaldeacao); });
    item("Copiar o registro corrente", [this] { CopiarRegistro(dtsBaldeacao, grdBaldeacao); });
    item("Copiar todos os registros", [this] { CopiarTodosRegistros(dtsBaldeacao, grdBaldeacao); });
    item("Contar registros", [this] {
        // The rows are fetched before RecordCount is read for the message.
        BuscarTodosRegistros(dtsBaldeacao);
        InfoMsgFmt(QStringLiteral("%d registro(s)"), {Variant(QBaldeacao->RecordCount())});
    });
    grdBaldeacao->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdBaldeacao, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popBaldeacao->popup(grdBaldeacao->mapToGlobal(p)); });

    // These edits belong to no data source; AtualizarMotoristas writes them whenever the current
    // row changes.
    auto* painel = new QWidget(pagResultado);
    MontarControles(painel, {{.Name = "edtMotoristaChegada",
                              .Caption = "Chegada",
                              .Width = 60,
                              .ReadOnly = true,
                              .TabStop = false,
                              .Into = &edtMotoristaChegada},
                             {.Name = "edtMotoristaSaida",
                              .Caption = "Saída",
                              .Width = 60,
                              .ReadOnly = true,
                              .TabStop = false,
                              .Into = &edtMotoristaSaida}});
    lblTotal = new QLabel(pagResultado);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    QFont f = lblTotal->font();
    f.setBold(true);
    lblTotal->setFont(f);
    auto* l = new QVBoxLayout(pagResultado);
    l->addWidget(navBaldeacao);
    l->addWidget(grdBaldeacao, 1);
    l->addWidget(painel);
    l->addWidget(lblTotal);
}

// Turns the edits into filters and checks nothing itself, so ValidarParametros has to run first.
// Whatever is left blank keeps the structure's default, which the query takes as no condition.
TParametrosConsBaldeacao TFConsBaldeacao::Parametros() const
{
    TParametrosConsBaldeacao p;
    p.DataOperacao_Inicial = edtDataOperacao_Inicial->AsDate();
    p.DataOperacao_Final = edtDataOperacao_Final->AsDate();
    // A blank number stays a null Variant. Reading it as an integer regardless would turn it into
    // a real limit of the range.
    if (!edtVizoViagemInicial->IsNull())
        p.VizoViagem_Inicial = edtVizoViagemInicial->AsInteger();
    if (!edtVizoViagemFinal->IsNull())
        p.VizoViagem_Final = edtVizoViagemFinal->AsInteger();
    p.Veiculo_Codigo = edtVeiculo_Codigo->Text().trimmed();
    // The index matches the codes of TipoVeiculo: blank is 0, "Rodoviário" 1 and "Encomenda" 2.
    // With nothing selected the index is -1, which qMax raises to 0, any type.
    p.TipoVeiculo = qMax(0, cbxTipoVeiculo->ItemIndex());
    if (!edtHorario->IsNull())
        p.HoraSaida = edtHorario->AsTime();
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    if (!edtMotivoBaldeacao_Id->IsNull())
        p.MotivoBaldeacao_Id = edtMotivoBaldeacao_Id->AsInteger();
    p.EmTrecho = SimNao(cbxEmTrecho);
    p.Motorista_Codigo = edtMotorista_Codigo->Text().trimmed();
    // The section ids come from the list's rows, so a row still being edited must have been
    // settled before this; ValidarParametros does so.
    p.Seccionamentos = IdsAgencias(*cdsSeccEmbarque);
    return p;
}

// Stops at the first problem by raising, so the steps after it do not run and the query is not
// opened. Both dates are demanded because the query applies them even when everything else is
// blank.
void TFConsBaldeacao::ValidarParametros()
{
    if (edtDataOperacao_Inicial->IsNull())
        RaiseControlErrorFmt(edtDataOperacao_Inicial->Editor(),
                             QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {Variant(QStringLiteral("Data inicial"))});
    if (edtDataOperacao_Final->IsNull())
        RaiseControlErrorFmt(edtDataOperacao_Final->Editor(), QStringLiteral("O campo '%s' não pode ficar em branco."),
                             {Variant(QStringLiteral("Data final"))});
    // A code may have been typed without its look-up having run yet, so each edit is validated now
    // and an unknown code is refused here. The casts give the list one element type, since the
    // edits are of different classes.
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtVeiculo_Codigo), static_cast<TKyEdit*>(edtLinha_Codigo),
                       static_cast<TKyEdit*>(edtMotivoBaldeacao_Id), static_cast<TKyEdit*>(edtHorario),
                       edtVizoViagemInicial, edtVizoViagemFinal, static_cast<TKyEdit*>(edtMotorista_Codigo)})
        e->Validate();
    // Comes after the loop because the name being checked is filled in by the driver's look-up.
    ExigirCadastrado(edtMotorista_Codigo, edtMotorista_Nome, "Motorista não cadastrado ou indisponível: %s");
    // Settles a section row still being edited, so that Parametros reads a list in browse state.
    cdsSeccEmbarque->CheckBrowseMode();
}

// Replaces the current result with a new one, both for a first search and for a refresh. The order
// matters: detach the old query, open the new one, set up its fields, then attach it to the grid.
void TFConsBaldeacao::AbrirResultado(const TParametrosConsBaldeacao& P)
{
    // Cleared first, so the count of the former result does not stand beside a search that is
    // running or has failed.
    lblTotal->setText(QString());
    TKyWaitDlg espera;
    espera.Show(QStringLiteral("Aguarde enquanto o sistema busca os dados..."));
    // Assigning QBaldeacao below destroys the former query, so the data source must let go of it
    // before that.
    dtsBaldeacao->setDataSet(nullptr);
    QBaldeacao = AbrirConsBaldeacao(DM->Connection, P);
    // Stored only once the query has opened. If opening raises, FUltimos still holds the
    // parameters of the last search that worked.
    FUltimos = P;
    for (const TColunaBaldeacao& c : kColunas) {
        // A column absent from the result is skipped instead of raising.
        Field* f = QBaldeacao->FindField(QLatin1String(c.Campo));
        if (!f)
            continue;
        if (c.Rotulo)
            f->setDisplayLabel(QString::fromUtf8(c.Rotulo));
        if (c.Largura)
            f->setDisplayWidth(c.Largura);
        if (c.Formato)
            f->setDisplayFormat(QLatin1String(c.Formato));
        f->setVisible(c.Visivel);
    }
    // Changes only the text shown, so a note of several lines fits one grid row while the field's
    // value keeps its line breaks.
    QBaldeacao->FieldByName("Obs").OnGetText = [](Field& f, QString& texto, bool) { texto = UmaLinha(f.AsString()); };
    // Moving to another row rewrites the driver edits, which are not bound to the data. The
    // handler belongs to this query object, so it is set again for each new result.
    QBaldeacao->AfterScroll = [this](DataSet&) { AtualizarMotoristas(); };
    dtsBaldeacao->setDataSet(QBaldeacao.get());
    QBaldeacao->First();
    lblTotal->setText(QString::number(QBaldeacao->RecordCount()) + QStringLiteral(" Baldeações"));
    // Called directly as well, so that an empty result clears the drivers left over from the
    // former one.
    AtualizarMotoristas();
}

void TFConsBaldeacao::ExecutarConsulta()
{
    AbrirResultado(Parametros());
}

// Repeats the last search with FUltimos, not with what the edits hold now, and does nothing before
// a first result exists.
void TFConsBaldeacao::Atualizar()
{
    if (QBaldeacao)
        AbrirResultado(FUltimos);
}

void TFConsBaldeacao::AtualizarMotoristas()
{
    // Without a current row both edits are emptied, so no driver of an earlier row stays on the
    // screen.
    const bool linha = QBaldeacao && QBaldeacao->Active() && !QBaldeacao->IsEmpty();
    edtMotoristaChegada->setText(linha ? QBaldeacao->FieldByName("MotoristaChegada").AsString() : QString());
    edtMotoristaSaida->setText(linha ? QBaldeacao->FieldByName("MotoristaSaida").AsString() : QString());
}

void TFConsBaldeacao::Imprimir()
{
    // Printing raises when there are no rows, whereas Exportar returns silently without an open
    // result and still exports an empty one.
    if (!QBaldeacao || !QBaldeacao->Active() || QBaldeacao->IsEmpty())
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(148);
    // The report gets the same dataset the grid shows, so it prints the rows already found.
    // QBaldeacao keeps ownership; rs only borrows the pointer until the end of this method.
    rs.setDataSet(QBaldeacao.get());
    rs.Execute();
}

void TFConsBaldeacao::Exportar()
{
    if (!QBaldeacao || !QBaldeacao->Active())
        return;
    TKyExportOptions opcoes;
    opcoes.Aguardar = true;
    KyExportarGrade(*grdBaldeacao, opcoes);
}

void TFConsBaldeacao::edtHorarioButtonClick()
{
    TViagem v;
    // The initial date narrows the trip search when it is filled in; a blank one is passed as a
    // default TDateTime.
    const TDateTime data = edtDataOperacao_Inicial->IsNull() ? TDateTime() : edtDataOperacao_Inicial->AsDate();
    // Leaving the search without a trip clears the departure time but keeps the line already
    // typed.
    if (!LocalizarViagemPorLinha(v, edtLinha_Codigo->Text().trimmed(), QString(), data)) {
        edtHorario->setText(QString());
        return;
    }
    // Read again with its schedule, line and vehicle type: a trip without a vehicle type fills nothing.
    auto q = KyOpenQuery(DM->ConnectionLeitura, QStringLiteral(R"(
        SELECT Linha.Codigo AS Linha_Codigo, Viagem.HoraSaida
          FROM Viagem
          JOIN Horario ON Horario.Id = Viagem.Horario_Id
          JOIN Linha ON Linha.Id = Horario.Linha_Id
          JOIN TipoVeiculo ON TipoVeiculo.Id = Viagem.TipoVeiculo_Id
         WHERE Viagem.Id = :Id)"),
                         {{"Id", v.Id}});
    if (q->IsEmpty())
        return;
    edtLinha_Codigo->setText(q->FieldByName("Linha_Codigo").AsString());
    edtHorario->setAsTime(q->FieldByName("HoraSaida").AsDateTime());
    // The time comes from the trip itself, so it is marked as validated. The line is marked the
    // other way, which makes the Validate below run its look-up and fill in the description that
    // belongs to the new code.
    edtHorario->setValidated(true);
    edtLinha_Codigo->setValidated(false);
    edtLinha_Codigo->Validate();
}

void TFConsBaldeacao::navSeccEmbarqueUFClick()
{
    TUF uf;
    if (!GetBusca().UF(uf))
        return;
    // Settles a row being edited before others are added. It runs only after a state is chosen, so
    // a cancelled search does not disturb the edit.
    cdsSeccEmbarque->CheckBrowseMode();
    AdicionarAgencias(*cdsSeccEmbarque, DM->ConnectionLeitura, TFiltroSeccionamentos::DaUF(uf.Id));
}

void TFConsBaldeacao::navSeccEmbarqueGrupoClick()
{
    cdsSeccEmbarque->CheckBrowseMode();
    // The configured kind of group decides the search. For 0 the user picks several hubs and their
    // sections are added together; for 1 a single group is picked, so group 12 adds the sections
    // of DoGrupo(12). Any other value adds nothing, and so does a cancelled choice.
    switch (DM->Verificar_TipoGrupoSeccionamento()) {
    case 0: {
        TCEEM ceem;
        const QList<int> polos = DM->Verificar_ListaPoloIds(ceem);
        if (!polos.isEmpty())
            AdicionarAgencias(*cdsSeccEmbarque, DM->ConnectionLeitura, TFiltroSeccionamentos::DosPolos(polos));
        break;
    }
    case 1: {
        TGrupoSeccionamento grupo;
        if (GetBusca().GrupoSeccionamento(grupo))
            AdicionarAgencias(*cdsSeccEmbarque, DM->ConnectionLeitura, TFiltroSeccionamentos::DoGrupo(grupo.Id));
        break;
    }
    default: break;
    }
}

void TFConsBaldeacao::navSeccEmbarqueLimparClick()
{
    if (!ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
        return;
    // An unfinished row is dropped, not posted, since all rows are about to go; posting it could
    // raise on an incomplete or repeated section.
    cdsSeccEmbarque->Cancel();
    cdsSeccEmbarque->EmptyDataSet();
}

// The base class goes first because it receives ToPage by reference and may change it, so the test
// below sees the final target. The query runs on each entry to the result page, and a refused
// parameter raises before it is opened.
void TFConsBaldeacao::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagResultado) {
        ValidarParametros();
        ExecutarConsulta();
    }
}

TFConsBaldeacao* ExibirConsBaldeacao()
{
    return ShowForm<TFConsBaldeacao>(nullptr);
}
