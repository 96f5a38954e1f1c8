/*
 * Runs a wizard that takes an agency, a sale period and nine ticket kinds on its first page and
 * shows the value of the matching tickets per agency on its second. Moving to the data page
 * validates the agency code and runs CarregarDados, which hands the controls' values to
 * ProcessarDemoGratuidades and fills cdsPassagem. That build also leaves FTotais and FParametros
 * behind. The ticket list and the print read them, so both follow the last finished build and not
 * the boxes as they stand now. The query, valuation and print layout are free functions of
 * DemoGratuidades.h; the form adds progress, locking and messages.
 */
#include "uRelDemoGratuidades.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyProgressDlg.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "KywwDBNavigator.h"
#include "RecalculoTarifa.h"
#include "uAbridores.h"
#include "uConsultaDlg.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"
#include "uParametro.h"
#include "KyFormUtils.h"

#include <QScopeGuard>

namespace {

// Base text of the data page's subtitle: CarregarDados appends the period to it and going back to
// the parameters restores it, so it has to stay free of any period. It holds UTF-8 bytes, hence
// the fromUtf8 at each use.
const char* const SSubtituloDadosGratuidades =
    "Resultado demonstrativo de receita de passagens gratuitas que deixou de receber.";

} // namespace

TFRelDemoGratuidades::TFRelDemoGratuidades(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelDemoGratuidades"));
    setWindowTitle(QStringLiteral("Demonstrativo de passagens gratuitas"));
    resize(900, 600);
    // Describes one kind's box, checked by default, and stores the created control through into.
    // With ao_lado false on the first, fourth and seventh boxes, the nine fall into three lines of
    // three.
    const auto tipo = [](const char* nome, const char* texto, bool ao_lado, TKyCheckBox** into) {
        return TKyLayoutRow{
            .Kind = ckCheckBox, .Name = nome, .Caption = texto, .Beside = ao_lado, .Default = true, .Into = into};
    };
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros e clique em Avançar para gerar os totais."));
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Name = "edtAgenciaEmitente_Codigo", .Caption = "Agência", .Width = 8, .StrZero = 4,
                          .Into = &edtAgenciaEmitente_Codigo},
                         "edtAgenciaEmitente_Nome", &edtAgenciaEmitente_Nome),
        {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = " Período ", .Rows = {
             {.Kind = ckDatePicker, .Name = "edtDataInicial", .Caption = "Data inicial", .Width = 12,
              .Into = &edtDataInicial},
             {.Kind = ckDatePicker, .Name = "edtDataFinal", .Caption = "Data final", .Width = 12, .Beside = true,
              .Into = &edtDataFinal}}},
         {.Kind = ckGroup, .Name = "grpTipos", .Caption = " Tipos ", .Rows = {
             tipo("chkIdoso", "Idoso", false, &chkIdoso),
             tipo("chkIdodoParcial", "Idoso Parcial", true, &chkIdodoParcial),
             tipo("chkCrianca", "Criança", true, &chkCrianca),
             tipo("chkPasseNormal", "Passe normal", false, &chkPasseNormal),
             tipo("chkDeficiente", "Deficiente", true, &chkDeficiente),
             tipo("chkCortesia", "Cortesia", true, &chkCortesia),
             tipo("chkComDesconto", "Descontos", false, &chkComDesconto),
             tipo("chkJovem", "Identidade jovem", true, &chkJovem),
             tipo("chkMilitar", "Militar", true, &chkMilitar)}}},
    }));
    // clang-format on
    LigarCodigo(edtAgenciaEmitente_Codigo, {edtAgenciaEmitente_Nome},
                {.Consulta = "SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo",
                 .Buscar = buscaCodigo::Seccionamento(false),
                 .Mensagem = "Agência não cadastrada ou indisponível: %s"});

    // Has to come before the page, which takes dtsPassagem as its source, and before the end of
    // the constructor, where cdsPassagem is dereferenced; both members start as null.
    dtsPassagem = FontePagina(this, "Passagem", cdsPassagem, false);
    pageDados = MontarPagina(this, {.Name = "pageDados",
                                    .Title = "Dados",
                                    .Subtitle = SSubtituloDadosGratuidades,
                                    .VisibleButtons = {K::Back, K::Cancel},
                                    .EnabledButtons = {K::Back, K::Cancel},
                                    .Source = dtsPassagem,
                                    .Rows = {{.Kind = ckNavigator, .Name = "Nav", .Into = &Nav},
                                             {.Kind = ckGrid, .Name = "grdDados", .Into = &grdDados}}});
    // Hides the navigator's stock buttons. It runs before the form's own three are added, so the
    // loop cannot hide those.
    for (int i = 0; i < Nav->ButtonCount(); ++i)
        Nav->Buttons(i)->setVisible(false);
    // "Atualizar" has no action of its own.
    navAtualizar = BotaoNavegador(
        Nav,
        {.Name = "navAtualizar", .Caption = "Atualizar", .Icon = QStyle::SP_BrowserReload, .Hint = "Atualizar dados"});
    navImprimir = BotaoNavegador(
        Nav, {.Name = "navImprimir", .Caption = "Imprimir", .Icon = QStyle::SP_FileIcon, .OnClick = [this] {
                  navImprimirClick();
              }});
    navPassagens = BotaoNavegador(Nav, {.Name = "navPassagens",
                                        .Caption = "Passagens",
                                        .Icon = QStyle::SP_FileDialogDetailedView,
                                        .OnClick = [this] { ListarPassagens(); }});
    grdDados->setReadOnly(true);
    // Defines the fields while there are no rows yet, so the grid knows its columns before the
    // first build.
    PrepararDemoGratuidades(*cdsPassagem);
}

// Each show sets both ends of the period to today, a range of one day; the base runs first so that
// these dates are the ones that stay.
void TFRelDemoGratuidades::FormShow()
{
    TFBaseAssMap::FormShow();
    edtDataInicial->setDate(TDateTime::today());
    edtDataFinal->setDate(TDateTime::today());
}

// Takes a snapshot of the controls. ModelosCortesia stays empty here, because it comes from the
// system parameters and CarregarDados fills it in.
TParametrosDemoGratuidades TFRelDemoGratuidades::Parametros() const
{
    TParametrosDemoGratuidades p;
    p.Agencia_Codigo = edtAgenciaEmitente_Codigo->Text().trimmed();
    p.DataInicial = edtDataInicial->Date();
    p.DataFinal = edtDataFinal->Date();
    // The position in this array is the TTipoGratuidade value, so the order must match the enum:
    // chkCortesia is at index 5, as Cortesia is. If QtdTiposGratuidade grew without a new box
    // here, the last element would be null and the loop below would dereference it.
    const std::array<TKyCheckBox*, QtdTiposGratuidade> caixas{chkIdoso,       chkIdodoParcial, chkCrianca,
                                                              chkPasseNormal, chkDeficiente,   chkCortesia,
                                                              chkComDesconto, chkJovem,        chkMilitar};
    for (std::size_t i = 0; i < caixas.size(); ++i)
        p.Tipos[i] = caixas[i]->isChecked();
    return p;
}

void TFRelDemoGratuidades::CarregarDados()
{
    TParametrosDemoGratuidades p = Parametros();
    p.ModelosCortesia = GetParametro().AsString(QStringLiteral("ModeloPassagemCortesia"));
    TRecalculoTarifa recalculo({.Conexao = &DM->Connection, .BuscarAdicionalLista = true});
    TKyProgressDlg progresso;
    progresso.setCaption(QStringLiteral("Processando "));
    progresso.setShowElapsedTime(false);
    {
        // Held for this block alone, so the controls are released when the build returns and also
        // when it throws, for instance when a step aborts it.
        const DisabledControls quieto(*cdsPassagem);
        // The first callback sizes the progress bar with the ticket total and shows it, the second
        // advances it by one ticket. Both capture locals by reference and so must not be kept
        // after the call.
        FTotais = ProcessarDemoGratuidades(
            *cdsPassagem, DM->Connection, recalculo, p,
            [&](int total) {
                progresso.setMax(total);
                progresso.Show();
            },
            [&] { progresso.StepIt(true); });
    }
    // Reached only when the build returned; after an exception the former parameters and subtitle
    // remain. Keeping p, courtesy models included, lets ListarPassagens select by the same rules
    // as the rows on screen.
    FParametros = p;
    pageDados->setSubtitle(QString::fromUtf8(SSubtituloDadosGratuidades) + QStringLiteral(" - Período: ")
                           + p.DataInicial.toQDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" até ")
                           + p.DataFinal.toQDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// Runs before the switch, while activePage() is still the page being left. The second test of the
// condition prevents a new build when the data page is already the active one.
void TFRelDemoGratuidades::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    // ToPage is passed by reference and the base may replace it, so the tests below look at the
    // page it leaves there.
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    if (ToPage == pageDados && Assistente->activePage() != pageDados) {
        // Comes before the build because CarregarDados reads the text of this control.
        edtAgenciaEmitente_Codigo->Validate();
        CarregarDados();
    } else if (ToPage == pagMestre) {
        pageDados->setSubtitle(QString::fromUtf8(SSubtituloDadosGratuidades));
    }
}

void TFRelDemoGratuidades::ListarPassagens()
{
    // An empty list or a current row with a blank CodAg gives no agency to query, so the user is
    // asked to select one.
    if (cdsPassagem->IsEmpty() || cdsPassagem->FieldByName("CodAg").AsString().trimmed().isEmpty()) {
        WarningMsg(QStringLiteral("Selecione um seccionamento para listar as passagens."));
        return;
    }
    // Local to this call and passed to the dialog by address, so the dialog must be done with it
    // when ConsultaDlg returns.
    TKyClientDataSet lista;
    ListarPassagensGratuidades(lista, DM->ConnectionLeitura, FParametros, cdsPassagem->FieldByName("CodAg").AsString());
    ConsultaDlg(&lista, 750, 400, QStringLiteral("Passagens"), QStringLiteral("Detalhes das passagens gratuitas."));
}

void TFRelDemoGratuidades::navImprimirClick()
{
    {
        // The print walks the same dataset the grid shows, so the controls are detached meanwhile
        // and the guard is asked to bring back the current row.
        const DisabledControls quieto(*cdsPassagem, DisabledControls::RestoreCursor);
        grdDados->setEnabled(false);
        Nav->setEnabled(false);
        // Enables the grid and navigator again on both the normal and the exception path. The
        // block closes before the preview opens, so the form is usable by then.
        const auto devolver = qScopeGuard([this] {
            grdDados->setEnabled(true);
            Nav->setEnabled(true);
        });
        ImprimirDemoGratuidades(RD, *cdsPassagem, FTotais,
                                {.NomeEmpresa = GetParametro().AsString(QStringLiteral("NomeEmpresaSistema")),
                                 .Agencia_Codigo = FParametros.Agencia_Codigo,
                                 .Agencia_Nome = edtAgenciaEmitente_Nome->Text(),
                                 .DataInicial = FParametros.DataInicial,
                                 .DataFinal = FParametros.DataFinal});
    }
    // Reached only after the print has finished the job in RD; an exception above skips the
    // preview.
    TextPreviewOptions opcoes;
    opcoes.caption = QStringLiteral("Visualização do relatório");
    ShowTextJobPreview(RD, opcoes, this);
}

TFRelDemoGratuidades* ExibirRelDemoGratuidades()
{
    return ShowForm<TFRelDemoGratuidades>(nullptr);
}

void RegistrarRelDemoGratuidades()
{
    // The string is the key this opener is registered under, so it must stay equal to the one used
    // to look it up.
    RegistrarAbridor(QStringLiteral("ExibirRelDemoGratuidades"), [] { ExibirRelDemoGratuidades(); });
}
