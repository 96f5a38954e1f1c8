/*
 * Drives a two-page wizard: parameters, then a grid of refunded tickets with their total below.
 * Entering the result page validates the codes, drops the previous result, opens a new query and
 * only then hands it to the label and the grid. The form keeps that query in Q while the grid
 * shows it, so the data source must be detached before Q is replaced. The extra-filter choice acts
 * twice: it locks or frees the two state fields and selects the filter sent to the query.
 */
#include "uRelDevolucao.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyFormUtils.h"
#include "KyGridComandos.h"
#include "KyGridGrupos.h"
#include "KyGridTexts.h"
#include "KyJvWizard.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "ParametrosGestao.h"
#include "uAbridores.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uKitDemonstrativo.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

using namespace parametrosGestao;

TFRelDevolucao::TFRelDevolucao(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FRelDevolucao"));
    setWindowTitle(QStringLiteral("Relatório de devolução de passagens"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Informe os parâmetros e clique em Avançar para carregar as devoluções.",
        .Rows = JuntarLinhas({
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtAgencia_Codigo", .Caption = "Agência", .Width = 8,
                              .StrZero = 4, .Into = &edtAgencia_Codigo},
                             "edtAgencia_Nome", &edtAgencia_Nome),
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtTipo_Id", .Caption = "Tipo", .Width = 8, .StrZero = 4,
                              .DataType = dtInteger, .Into = &edtTipo_Id},
                             "edtTipo_Nome", &edtTipo_Nome),
            LinhasPeriodo({.Name = "edtDataInicial", .Into = &edtDataInicial},
                          {.Name = "edtDataFinal", .Into = &edtDataFinal}),
            {{.Kind = ckRadioGroup, .Name = "rdgFiltroExtras", .Caption = "  Filtros extras  ",
              .Items = {"Todas", "Somente as devoluções de passagens federais",
                        "Somente as devoluções de passagens estaduais (Rondônia)"},
              .Default = 0, .OnChange = EventoDe(this, &TFRelDevolucao::rdgFiltroExtrasClick),
              .Into = &rdgFiltroExtras}},
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtUFOrigem_Sigla", .Caption = "UF de origem", .Width = 5,
                              .CharCase = ecUpperCase, .Into = &edtUFOrigem_Sigla},
                             "edtUFOrigem_Nome", &edtUFOrigem_Nome),
            LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtUFDestino_Sigla", .Caption = "UF de destino",
                              .Width = 5, .CharCase = ecUpperCase, .Into = &edtUFDestino_Sigla},
                             "edtUFDestino_Nome", &edtUFDestino_Nome),
        })});
    // clang-format on
    // The agency's name under the user's sectors; an unknown code leaves it empty.
    LigarCodigo(edtAgencia_Codigo, {edtAgencia_Nome},
                {.Procurar = [](const Variant& c) -> std::optional<QStringList> {
                     // An empty name is turned into no result, so an unknown code is treated as
                     // not found and not as a section with a blank name.
                     const QString nome = DM->Seccionamento_Nome(c.toString(), true);
                     if (nome.isEmpty())
                         return std::nullopt;
                     return QStringList{nome};
                 },
                 .Buscar = buscaCodigo::Seccionamento(true)});
    LigarCodigo(edtTipo_Id, {edtTipo_Nome},
                {.Consulta = "SELECT Descricao FROM DevolucaoPassagemTipo WHERE Id = :Codigo",
                 .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
                     TDevolucaoPassagemTipo t;
                     // When the search returns false, t holds no choice, so nothing is passed on
                     // instead of a type with empty values.
                     if (!GetBusca().DevolucaoPassagemTipo(t))
                         return std::nullopt;
                     return TKyEscolhaCodigo{t.Id, {t.Descricao}};
                 },
                 .Mensagem = "Tipo de devolução de passagem não cadastrado: %d",
                 .Conexao = &DM->Connection});
    // Origin and destination share one set-up, so a change to the look-up reaches both. The first
    // pair spells out std::pair so that the list's type can be deduced.
    for (auto [sigla, nome] : {std::pair{edtUFOrigem_Sigla, edtUFOrigem_Nome}, {edtUFDestino_Sigla, edtUFDestino_Nome}})
        LigarCodigo(sigla, {nome},
                    {.Consulta = "SELECT Nome FROM UF WHERE Sigla = :Codigo",
                     .Buscar = buscaCodigo::UF(),
                     .Mensagem = "Unidade federativa não cadastrada ou indisponível: %s",
                     .Conexao = &DM->Connection});
    edtDataInicial->setAsDate(TDateTime::today());
    edtDataFinal->setAsDate(TDateTime::today());

    // No member keeps this dataset: the rows shown come from the query that Carregar attaches to
    // the data source.
    TKyClientDataSet* nada = nullptr;
    dtsDados = FontePagina(this, "Dados", nada, false);
    pagDados = MontarPagina(
        this, {.Name = "pagDados",
               .Title = "Resultado",
               .Source = dtsDados,
               .Rows = {{.Kind = ckGrid, .Name = "grdDados", .Into = &grdDados},
                        {.Kind = ckLabel, .Name = "lblTotalDevolucao", .Caption = "", .Into = &lblTotalDevolucao}}});
    grdDados->setReadOnly(true);
    KyCarregarTextosGrade(*grdDados);
    // A column the user groups by shows each group's sum of the net amounts.
    auto* grupos = KyAgrupamentoGrade(*grdDados);
    grupos->Grupos().SetSoma(QStringLiteral("Total"), QStringLiteral("#,##0.00"));
    popDados = KyComandosGrade(*grdDados, "popDados");
    // Gives the grid's commands the same grouping object that carries the sum set above, so that
    // both work on the same groups.
    popDados->SetAgrupamento(grupos);
    popDados->ExportAction()->setVisible(false);
}

TFRelDevolucao::~TFRelDevolucao() = default;

// Choosing Rondônia puts its state into both fields and locks them; any other choice frees them.
void TFRelDevolucao::rdgFiltroExtrasClick()
{
    // Index 2 is the third entry of the radio group's .Items. Reordering those entries means
    // changing this test and the mapping in Parametros.
    const bool estaduais = rdgFiltroExtras->ItemIndex() == 2;
    for (auto [sigla, nome] :
         {std::pair{edtUFOrigem_Sigla, edtUFOrigem_Nome}, {edtUFDestino_Sigla, edtUFDestino_Nome}}) {
        if (estaduais) {
            sigla->setText(SUFEstadualDevolucao);
            // The text was set from code, so the validation is run explicitly to look up the
            // state's name for the field beside it.
            sigla->Validate();
        } else if (sigla->ReadOnly()) {
            // A read-only field can only hold the state this handler put there, so only then is it
            // cleared. A state the user typed, say SP, survives a switch between the first two
            // choices.
            sigla->setText(QString());
            nome->setText(QString());
        }
        // Set last, because the branch above reads this flag to learn whether the previous choice
        // had locked the field.
        sigla->setReadOnly(estaduais);
        sigla->setButtonVisible(!estaduais);
    }
}

TParametrosRelDevolucao TFRelDevolucao::Parametros() const
{
    // Any index other than 1 or 2, including -1 for no selection, means every refund.
    const int filtro = rdgFiltroExtras->ItemIndex();
    // toInt ignores the leading zeros, so 0007 becomes 7, and gives 0 for an empty text, which the
    // query takes as every type. The states are passed along whatever the filter; the query looks
    // at them only when it is Todas.
    return {.Agencia_Codigo = edtAgencia_Codigo->Text().trimmed(),
            .Tipo_Id = edtTipo_Id->Text().trimmed().toInt(),
            .DataInicial = Data(edtDataInicial),
            .DataFinal = Data(edtDataFinal),
            .Filtro = filtro == 1   ? TFiltroDevolucao::Federais
                      : filtro == 2 ? TFiltroDevolucao::Estaduais
                                    : TFiltroDevolucao::Todas,
            .UFOrigem = edtUFOrigem_Sigla->Text().trimmed(),
            .UFDestino = edtUFDestino_Sigla->Text().trimmed()};
}

// The order of the steps matters: codes are checked before they reach the query, and the old
// result is gone before the new one is requested.
void TFRelDevolucao::Carregar()
{
    for (TKyComboEdit* e : {edtAgencia_Codigo, edtTipo_Id, edtUFOrigem_Sigla, edtUFDestino_Sigla})
        e->Validate();
    // Cleared before loading, so a load that fails or finds nothing does not leave the previous
    // total on the page.
    lblTotalDevolucao->setText(QString());
    // Assigning Q below destroys the previous query, and the grid must not still be attached to it
    // at that moment.
    dtsDados->setDataSet(nullptr);
    AguardarDemonstrativo({.Cancelar = false},
                          [&](TKyWaitDlg&) { Q = AbrirRelDevolucao(DM->ConnectionLeitura, Parametros()); });
    // An empty result ends here, with the grid detached and the total blank.
    if (Q->IsEmpty())
        RaiseInfo(QStringLiteral("Nenhum registro encontrado."));
    // Summed before the grid is attached, since the walk moves the cursor through every row and a
    // connected grid would follow it.
    lblTotalDevolucao->setText(TextoTotalDevolucao(*Q));
    MostrarResultado(*grdDados, nullptr, *dtsDados, *Q, QString());
}

// Loads when the result page is entered from another page, so changed parameters take effect after
// going back.
void TFRelDevolucao::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // Taken before the base handler runs. That handler receives ToPage by reference and may
    // redirect it, so the destination is tested only afterwards.
    WizardPage* de = Assistente->activePage();
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pagDados && de != pagDados) {
        Carregar();
        // Set after loading, so the period in the subtitle is not updated when Carregar raises.
        pagDados->setSubtitle(QStringLiteral("Passagens devolvidas no período de ") + edtDataInicial->Text()
                              + QStringLiteral(" até ") + edtDataFinal->Text());
    }
}

// Each call creates another window, so several results can be open side by side.
TFRelDevolucao* ExibirRelDevolucao()
{
    auto* f = CreateForm<TFRelDevolucao>(nullptr);
    f->show();
    return f;
}

void RegistrarRelDevolucao()
{
    // The text is the key the opener is looked up by, so renaming the function does not by itself
    // require changing it.
    RegistrarAbridor(QStringLiteral("ExibirRelDevolucao"), [] { ExibirRelDevolucao(); });
}
