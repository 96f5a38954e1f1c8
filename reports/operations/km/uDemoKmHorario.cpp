/*
 * Builds the wizard form that collects the filters of the kilometre statement and shows its lists.
 * The constructor assembles pages, grids and buttons; Preparar then opens the vehicle list, sets
 * up the statement's fields and paints the legend. The chosen driver is held as an id apart from
 * the text boxes, and that id decides whether a fleet type can be picked. On processing,
 * Parametros gathers the common and the own filters into one struct, which ProcessarKmHorario uses
 * to fill the lists over the read connection.
 */
#include "uDemoKmHorario.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "ListasSelecao.h"
#include "uAreaTrabalho.h"
#include "uBusca.h"
#include "uLayoutPagina.h"

#include <QStyle>

TFDemoKmHorario::TFDemoKmHorario(QWidget* AOwner) : TFBaseDemoHorario(AOwner)
{
    setObjectName(QStringLiteral("FDemoKmHorario"));
    setWindowTitle(QStringLiteral("Demonstrativo de quilometragem por horário"));
    // These boxes are a colour legend, not input: they are read-only, take no tab stop and are
    // painted by cbxTipoRelatorioChange. The first of the four passes false for beside, the others
    // are set next to it.
    const auto legenda = [](const char* nome, const char* rotulo, TKyEdit** into, bool beside = true) {
        return TKyLayoutRow{.Kind = ckEdit,
                            .Name = nome,
                            .Caption = rotulo,
                            .Width = 3,
                            .Beside = beside,
                            .ReadOnly = true,
                            .TabStop = false,
                            .Into = into};
    };
    // clang-format off
    MontarProprios({
        {.Kind = ckGroup, .Name = "grpFiltroPrincipal", .Caption = "  Filtro principal  ", .Stretch = 0, .Rows = {
            {.Kind = ckComboBox, .Name = "cbxKm_Tipo", .Caption = "Quilometragem", .Width = 16,
             .Items = {"Km comercial", "Km operacional"}, .Style = csDropDownList, .Default = 0, .Into = &cbxKm_Tipo},
            {.Kind = ckComboBox, .Name = "cbxTipoRelatorio", .Caption = "Tipo", .Width = 12, .Beside = true,
             .Items = {"", "Previstas", "Realizadas"}, .Style = csDropDownList, .Default = 0,
             .OnChange = [this](QObject*) { cbxTipoRelatorioChange(); }, .Into = &cbxTipoRelatorio}}},
        {.Kind = ckGroup, .Name = "grpFiltroEspecial", .Caption = "  Filtro especial  ", .Beside = true, .Rows =
            JuntarLinhas({
                {{.Kind = ckComboBox, .Name = "cbxTipoFrota", .Caption = "Tipo de frota", .Width = 12,
                  .Items = {"", "Própria", "Terceiros"}, .Style = csDropDownList, .Default = 0,
                  .Into = &cbxTipoFrota}},
                LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtMotorista_Codigo", .Caption = "Motorista",
                                  .OnButtonClick = [this](QObject*) { edtMotorista_CodigoButtonClick(); },
                                  .Beside = true, .OnValidate = [this](QObject*) { edtMotorista_CodigoValidate(); },
                                  .Into = &edtMotorista_Codigo},
                                 "edtMotorista_Nome", &edtMotorista_Nome)})},
        {.Kind = ckGroup, .Name = "grpSituacoes", .Caption = "  Situações da viagem  ", .Rows = {
            legenda("edtViagemNormal", "Normal", &edtViagemNormal, false),
            legenda("edtViagemCancelada", "Cancelada", &edtViagemCancelada),
            legenda("edtViagemBloqueada", "Bloqueada", &edtViagemBloqueada),
            legenda("edtViagemConcluida", "Concluída", &edtViagemConcluida)}},
    });
    // The source comes before the page, which is handed it as its Source.
    dtsGrupoVeiculo = FontePagina(this, "GrupoVeiculo", cdsGrupoVeiculo);
    pagGrupoVeiculo = MontarPagina(this, {.Name = "pagGrupoVeiculo", .Title = "Grupo de veículos",
        .Subtitle = "Informe os grupos de veículos e clique em Avançar.", .Source = dtsGrupoVeiculo,
        .Rows = {
            {.Kind = ckNavigator, .Name = "navGrupoVeiculo", .Buttons = {nbsDelete}, .Into = &navGrupoVeiculo},
            {.Kind = ckGrid, .Name = "grdGrupoVeiculo", .Into = &grdGrupoVeiculo},
        }});
    // clang-format on
    TKywwNavButton* grupo = BotaoNavegador(
        navGrupoVeiculo, {.Name = "navGrupoVeiculoGrupo", .Caption = "Grupo", .Icon = QStyle::SP_DirOpenIcon});
    // When the search returns false nothing is added and the list stays as it was.
    grupo->OnClick = [this](QObject*) {
        TGrupoVeiculo g;
        if (GetBusca().GrupoVeiculo(g))
            AdicionarVeiculosGrupo(*cdsGrupoVeiculo, DM->ConnectionLeitura, g.Id, g.Descricao);
    };
    TKywwNavButton* limpar = BotaoNavegador(
        navGrupoVeiculo, {.Name = "navGrupoVeiculoLimpar", .Caption = "Limpar", .Icon = QStyle::SP_TrashIcon});
    // The whole list goes at once, so the user is asked first.
    limpar->OnClick = [this](QObject*) {
        if (ConfirmMsg(QStringLiteral("Deseja excluir todos registros?")))
            cdsGrupoVeiculo->EmptyDataSet();
    };
    // Vehicles enter through the Grupo button, not by typing in the grid.
    grdGrupoVeiculo->setReadOnly(true);
    MontarDemo("Dados estatísticos de quilometragem por horário.");

    // The desktop's work area, at most 1120 by 600, centred; not maximised.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    CentrarNaAreaDeTrabalho(this);
}

TFDemoKmHorario::~TFDemoKmHorario() = default;

// The base part runs first. The closing call paints the legend for the type selected at opening,
// without waiting for the user to change it.
void TFDemoKmHorario::Preparar()
{
    TFBaseDemoHorario::Preparar();
    FPageLinks->Add(pagGrupoVeiculo, {cdsGrupoVeiculo}, {paPost});
    PrepararListaVeiculos(*cdsGrupoVeiculo);
    PrepararKmHorario(Demo());
    cbxTipoRelatorioChange();
}

// Affects the legend's colours and nothing else. Index 2, "Realizadas", turns the cancelled box
// white; the empty type and "Previstas" leave it black. The other three boxes do not depend on the
// type.
void TFDemoKmHorario::cbxTipoRelatorioChange()
{
    // Black: trips of that situation enter the statement; white: they do not.
    const bool cancelada = cbxTipoRelatorio->ItemIndex() != 2;
    for (auto [e, entra] : {std::pair{edtViagemNormal, true}, std::pair{edtViagemCancelada, cancelada},
                            std::pair{edtViagemBloqueada, false}, std::pair{edtViagemConcluida, true}})
        e->Editor()->setStyleSheet(entra ? QStringLiteral("background: black;") : QStringLiteral("background: white;"));
}

// A driver picked in the search sets id, code and name together and marks the code as validated,
// as a hit in edtMotorista_CodigoValidate does. The condition text limits the search to employees
// with both flags set.
void TFDemoKmHorario::edtMotorista_CodigoButtonClick()
{
    FMotorista_Id = 0;
    TFuncionario f;
    if (GetBusca().Funcionario(f, false,
                               QStringLiteral("PessoaFuncionario.Ativo AND PessoaFuncionario.MotoristaEscala"))) {
        FMotorista_Id = f.Id;
        edtMotorista_Codigo->setText(f.Codigo);
        edtMotorista_Nome->setText(f.Nome);
        edtMotorista_Codigo->setValidated(true);
    }
    HabilitarControles();
}

// Turns a typed code into the driver's person id. Id and name are cleared before the lookup, so an
// empty or unknown code ends with no driver held. If several rows matched, the last one read would
// stay.
void TFDemoKmHorario::edtMotorista_CodigoValidate()
{
    FMotorista_Id = 0;
    edtMotorista_Nome->setText(QString());
    const QString codigo = edtMotorista_Codigo->Text().trimmed();
    if (!codigo.isEmpty()) {
        auto q = KyOpenQuery(DM->ConnectionLeitura, QStringLiteral(R"(SELECT Pessoa.Id, Pessoa.Nome
  FROM Pessoa JOIN PessoaFuncionario ON PessoaFuncionario.Pessoa_Id = Pessoa.Id
 WHERE Pessoa.eFuncionario AND PessoaFuncionario.Codigo = :Motorista_Codigo)"),
                             {{"Motorista_Codigo", codigo}});
        for (q->First(); !q->Eof(); q->Next()) {
            FMotorista_Id = q->FieldByName("Id").AsInteger();
            edtMotorista_Nome->setText(q->FieldByName("Nome").AsString());
            edtMotorista_Codigo->setValidated(true);
        }
    }
    // Runs on a hit and on a miss, because the fleet combo follows the id in both directions.
    HabilitarControles();
}

// While a driver is held the fleet type is put back to its empty item and locked, so Parametros
// passes TipoFrota as 0.
void TFDemoKmHorario::HabilitarControles()
{
    TFBaseDemoHorario::HabilitarControles();
    // The pointer is null until MontarProprios has created the combo; a call before that ends with
    // the base part.
    if (!cbxTipoFrota)
        return;
    // A driver's kilometres are his, whatever the fleet.
    if (FMotorista_Id != 0)
        cbxTipoFrota->setItemIndex(0);
    cbxTipoFrota->setEnabled(FMotorista_Id == 0);
    cbxTipoFrota->setFocusPolicy(FMotorista_Id == 0 ? Qt::StrongFocus : Qt::NoFocus);
}

// Index 1 is "Previstas". The empty type and "Realizadas" pass true, since both read realised
// trips.
void TFDemoKmHorario::ValidarParametros()
{
    // With "Previstas" a period reaching into the future is accepted.
    VerificarComuns(cbxTipoRelatorio->ItemIndex() != 1);
}

// True for a return to pagMestre, false for a step back to another page.
bool TFDemoKmHorario::ListasLimpasAoVoltar(WizardPage* Destino) const
{
    return Destino == pagMestre;
}

void TFDemoKmHorario::LimparListas()
{
    TFBaseDemoHorario::LimparListas();
    // The list may not be open yet, so Active is tested before IsEmpty.
    if (cdsGrupoVeiculo->Active() && !cdsGrupoVeiculo->IsEmpty())
        cdsGrupoVeiculo->EmptyDataSet();
}

// The common filters are assigned through a base reference, which overwrites the base part and
// leaves the own fields to the lines below. A combo with nothing selected has index -1, which qMax
// turns into 0, the "any" choice.
TParametrosKmHorario TFDemoKmHorario::Parametros() const
{
    TParametrosKmHorario p;
    static_cast<TParametrosDemoHorario&>(p) = ParametrosComuns();
    p.Km_Tipo = cbxKm_Tipo->ItemIndex() == 1 ? 1 : 0;
    p.TipoRelatorio = qMax(0, cbxTipoRelatorio->ItemIndex());
    p.TipoFrota = qMax(0, cbxTipoFrota->ItemIndex());
    p.Motorista_Id = FMotorista_Id;
    p.Veiculos = IdsLista(*cdsGrupoVeiculo);
    return p;
}

// The guard object over both grids lasts for the inner block, so it is gone before
// cdsHorarioAfterScroll runs, and it is also released when ProcessarKmHorario throws.
void TFDemoKmHorario::ProcessarDemonstrativo()
{
    {
        const TDBGridsOff desligadas({{grdHorario, dtsHorario}, {grdViagem, dtsViagem}});
        ProcessarKmHorario(Demo(), DM->ConnectionLeitura, Parametros());
    }
    cdsHorarioAfterScroll();
}

TFDemoKmHorario* ExibirDemoKmHorario()
{
    return ShowForm<TFDemoKmHorario>(nullptr);
}
