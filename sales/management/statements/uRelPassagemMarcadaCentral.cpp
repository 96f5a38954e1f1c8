/*
 * Runs a wizard that counts tickets handled by the reservation centres, narrowed by two operators
 * and by lists of centres, regions, states, cities and sections. The first page combines shared
 * criteria from Principal with the operators and the grouping; five list pages follow, each backed
 * by client datasets. Page changes validate what is being left, discard an old count and start a
 * new one when the totals page is reached. Parametros collects everything for Totalizar, which
 * fills cdsTotal, and that one dataset feeds both the grid and the printout.
 */
#include "uRelPassagemMarcadaCentral.h"

#include "DataModule.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyExtCtrls.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "ListaAgencias.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRSClientZeos.h"
#include "uTotaisClasses.h"
#include "uPaginaOrigemDestino.h"
#include "uCargaDemonstrativo.h"
#include "uLigarCodigo.h"

#include <QStyle>

namespace {

// The centres may also be departments.
const QStringList& TiposCentral()
{
    // Built once, on the first call, and shared by reference afterwards, so a later change in what
    // TiposAgencia returns would not show up here.
    static const QStringList t = TiposAgencia() + QStringList{QStringLiteral("Departamento")};
    return t;
}

} // namespace

TFRelPassagemMarcadaCentral::TFRelPassagemMarcadaCentral(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FRelPassagemMarcadaCentral"));
    setWindowTitle(QStringLiteral("Relatório de passagens marcadas e confirmadas pela central de reservas"));
    resize(960, 600);
    Principal = new TPrincipalRelPassagem(this, 0);
    // Gives both operator fields the same width, upper case and StrZero setting. The last argument
    // is the address of the member that receives the created control, which the code links below
    // then use.
    const auto operador = [](const char* nome, const char* rotulo, TKyComboEdit** into) {
        return TKyLayoutRow{.Kind = ckComboEdit,
                            .Name = nome,
                            .Caption = rotulo,
                            .Width = 9,
                            .CharCase = ecUpperCase,
                            .StrZero = 6,
                            .Into = into};
    };
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome(operador("edtOperadorEmitiu_Codigo", "Operador emitiu", &edtOperadorEmitiu_Codigo),
                         "edtOperadorEmitiu_Nome", &edtOperadorEmitiu_Nome),
        LinhasCodigoNome(operador("edtOperadorConfirmou_Codigo", "Operador confirmou", &edtOperadorConfirmou_Codigo),
                         "edtOperadorConfirmou_Nome", &edtOperadorConfirmou_Nome),
        {{.Kind = ckRadioGroup, .Name = "radAgruparPor", .Caption = "  Agrupar e ordenar por  ",
          .Items = {"Agência", "Central de reserva", "Embarque", "Desembarque", "Itinerário", "UF"}, .Default = 0,
          .Columns = 6, .Into = &radAgruparPor},
         {.Kind = ckLabel, .Name = "lblObservacao",
          .Caption = "Observação: Este relatório não considera a situação da passagem (normal, cancelada, devolvida "
                     "ou substituída)"}},
    }));
    // clang-format on
    // The operators by their code in the sales terminals.
    for (auto [codigo, nome] : {std::pair{edtOperadorEmitiu_Codigo, edtOperadorEmitiu_Nome},
                                std::pair{edtOperadorConfirmou_Codigo, edtOperadorConfirmou_Nome}})
        LigarCodigo(codigo, {nome}, ligacaoCodigo::FuncionarioZVD());

    // The position in this list matters: the assignments below pick pages by index, 0 for centres,
    // 1 regions, 2 states, 3 cities and 4 sections. A page inserted in the middle shifts the later
    // ones, so those indices must move with it. The centre page sets no Desembarque title, as a
    // centre has no boarding and alighting sides.
    FPaginas = {
        new TPaginaOrigemDestino(this, {.Pagina = "pagAgenciaEmitente",
                                        .Titulo = "Central",
                                        .Subtitulo = "Informe as centrais de reservas e clique em Avançar.",
                                        .Tipo = TListaOrigemDestino::Agencia,
                                        .Base = "Central",
                                        .Embarque = "Centrais de reservas que confirmam",
                                        .TiposAgencia = TiposCentral()}),
        new TPaginaOrigemDestino(this,
                                 {.Pagina = "pagRegiao",
                                  .Titulo = "Regiões",
                                  .Subtitulo = "Informe as regiões de embarque e desembarque e clique em Avançar.",
                                  .Tipo = TListaOrigemDestino::Regiao,
                                  .Base = "Regiao",
                                  .Embarque = "Regiões de embarque",
                                  .Desembarque = "Regiões de desembarque"}),
        new TPaginaOrigemDestino(
            this, {.Pagina = "pagUF",
                   .Titulo = "Estados",
                   .Subtitulo = "Informe as unidades federativas de embarque e desembarque e clique em Avançar.",
                   .Tipo = TListaOrigemDestino::UF,
                   .Base = "UF",
                   .Embarque = "Estados de embarque",
                   .Desembarque = "Estados de desembarque"}),
        new TPaginaOrigemDestino(this,
                                 {.Pagina = "pagLocalidade",
                                  .Titulo = "Localidades",
                                  .Subtitulo = "Informe as cidades de embarque e desembarque e clique em Avançar.",
                                  .Tipo = TListaOrigemDestino::Localidade,
                                  .Base = "Localidade",
                                  .Embarque = "Localidades de embarque",
                                  .Desembarque = "Localidades de desembarque"}),
        new TPaginaOrigemDestino(
            this, {.Pagina = "pagSeccionamento",
                   .Titulo = "Seccionamentos",
                   .Subtitulo = "Informe os seccionamentos de embarque e desembarque e clique em Avançar.",
                   .Tipo = TListaOrigemDestino::Seccionamento,
                   .Base = "Seccionamento",
                   .Embarque = "Seccionamentos de embarque",
                   .Desembarque = "Seccionamentos de desembarque"}),
    };
    // These members are shortcuts to pages and datasets reached through FPaginas, so the rest of
    // the form need not know the indices. For the centres only the Embarque list is taken; the
    // other four pages give a pair.
    pagAgenciaEmitente = FPaginas[0]->Pagina;
    cdsCentral = FPaginas[0]->Embarque;
    pagRegiao = FPaginas[1]->Pagina;
    cdsRegiaoEmbarque = FPaginas[1]->Embarque;
    cdsRegiaoDesembarque = FPaginas[1]->Desembarque;
    pagUF = FPaginas[2]->Pagina;
    cdsUFEmbarque = FPaginas[2]->Embarque;
    cdsUFDesembarque = FPaginas[2]->Desembarque;
    pagLocalidade = FPaginas[3]->Pagina;
    cdsLocalidadeEmbarque = FPaginas[3]->Embarque;
    cdsLocalidadeDesembarque = FPaginas[3]->Desembarque;
    pagSeccionamento = FPaginas[4]->Pagina;
    cdsSeccionamentoEmbarque = FPaginas[4]->Embarque;
    cdsSeccionamentoDesembarque = FPaginas[4]->Desembarque;

    using K = TKyJvWizardButtonKind;
    // The data source comes first because the totals page below takes it as its Source.
    TKyDataSource* dtsTotal = FontePagina(this, "Total", cdsTotal, false);
    TKywwDBNavigator* nav = nullptr;
    pagTotal =
        MontarPagina(this, {.Name = "pagTotal",
                            .Title = "Totalização",
                            .Subtitle = "Totalização das passagens conforme os critérios informados.",
                            .VisibleButtons = {K::Back, K::Cancel},
                            .EnabledButtons = {K::Back, K::Cancel},
                            .Source = dtsTotal,
                            .Rows = {{.Kind = ckNavigator, .Name = "navTotal", .Buttons = {nbsCustom}, .Into = &nav},
                                     {.Kind = ckGrid, .Name = "grdTotal", .Into = &grdTotal}}});
    // Calls Totalizar directly, so it recounts even when cdsTotal is open and filled, a case in
    // which the page change handler would leave the count alone.
    navTotalAtualizar = BotaoNavegador(
        nav, {.Name = "navTotalAtualizar", .Caption = "Atualizar", .Icon = QStyle::SP_BrowserReload, .OnClick = [this] {
                  Totalizar();
              }});
    // Both buttons hang on nav, which is null until MontarPagina has filled it through Into.
    navTotalImprimir = BotaoNavegador(nav, {.Name = "navTotalImprimir",
                                            .Caption = "Imprimir",
                                            .Icon = QStyle::SP_FileDialogDetailedView,
                                            .OnClick = [this] { Imprimir(); }});
    grdTotal->setReadOnly(true);
    LigarCoresTotais(*grdTotal);
}

TFRelPassagemMarcadaCentral::~TFRelPassagemMarcadaCentral() = default;

// Relies on the constructor having created Principal and filled FPaginas. The base class goes
// first, then the shared criteria, then each list page.
void TFRelPassagemMarcadaCentral::FormCreate()
{
    TFBaseAssMap::FormCreate();
    Principal->Iniciar();
    for (TPaginaOrigemDestino* p : FPaginas)
        p->Preparar();
}

// Reads the widgets and all nine list datasets afresh on each call. A row still being edited in a
// list should be settled beforehand, which the page change handler does when moving forward.
TParametrosCentral TFRelPassagemMarcadaCentral::Parametros() const
{
    TParametrosCentral p;
    // This assigns the whole Principal struct, so it must come before the two state lists, which
    // are stored inside it; done later, it would overwrite them. The other lists belong to the
    // outer struct.
    p.Principal = Principal->Parametros();
    p.Principal.UFEmbarque = IdsAgencias(*cdsUFEmbarque);
    p.Principal.UFDesembarque = IdsAgencias(*cdsUFDesembarque);
    p.Centrais = IdsAgencias(*cdsCentral);
    p.RegiaoEmbarque = IdsAgencias(*cdsRegiaoEmbarque);
    p.RegiaoDesembarque = IdsAgencias(*cdsRegiaoDesembarque);
    p.LocalidadeEmbarque = IdsAgencias(*cdsLocalidadeEmbarque);
    p.LocalidadeDesembarque = IdsAgencias(*cdsLocalidadeDesembarque);
    p.SeccionamentoEmbarque = IdsAgencias(*cdsSeccionamentoEmbarque);
    p.SeccionamentoDesembarque = IdsAgencias(*cdsSeccionamentoDesembarque);
    p.OperadorEmitiu = edtOperadorEmitiu_Codigo->Text().trimmed();
    p.OperadorConfirmou = edtOperadorConfirmou_Codigo->Text().trimmed();
    // The grouping is passed as the position of the chosen item, counted from 0: Agência gives 0,
    // Embarque 2 and UF 5. Reordering the captions in the constructor would change the meaning of
    // the number.
    p.AgruparPor = radAgruparPor->ItemIndex();
    return p;
}

// Works in a fixed order: check the page being left, let the base class act, drop a stale count,
// then count if the totals page is the target.
void TFRelPassagemMarcadaCentral::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* de = Assistente->activePage();
    // Only a move forward is checked, judged by page position. Going from index 3 to 1 skips the
    // block, so the user can always step back from an unfinished entry.
    if (Assistente->indexOf(ToPage) > Assistente->indexOf(de)) {
        if (de == pagMestre) {
            Principal->Validar();
            edtOperadorEmitiu_Codigo->Validate();
            edtOperadorConfirmou_Codigo->Validate();
        } else {
            // All nine lists are settled, not just those of the page being left, so no pending row
            // edit is overlooked when Parametros reads them.
            for (TKyClientDataSet* l : {cdsCentral, cdsRegiaoEmbarque, cdsRegiaoDesembarque, cdsUFEmbarque,
                                        cdsUFDesembarque, cdsLocalidadeEmbarque, cdsLocalidadeDesembarque,
                                        cdsSeccionamentoEmbarque, cdsSeccionamentoDesembarque})
                l->CheckBrowseMode();
        }
    }
    // Called after the checks, so a validation that throws stops the change before the base class
    // acts. ToPage is passed by reference and may come back different, which is why the tests
    // below follow this call.
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Every earlier page changes what is counted.
    if (ToPage != pagTotal && cdsTotal->Active())
        cdsTotal->Close();
    // Going back from the totals closes cdsTotal, so returning counts again with the current
    // criteria. A count that is open but empty is also repeated; one that is open with rows is
    // kept.
    if (ToPage == pagTotal && (!cdsTotal->Active() || cdsTotal->IsEmpty()))
        Totalizar();
}

// Runs the count for the criteria as they stand now and writes into cdsTotal, the dataset the grid
// and the printout share.
void TFRelPassagemMarcadaCentral::Totalizar()
{
    const TParametrosCentral p = Parametros();
    // With no centre chosen, the call is made outside the wait window, purely for the error it
    // raises. The method depends on that exception to leave here; a normal return would go on to
    // the call below and run the count a second time.
    if (p.Centrais.isEmpty())
        TotalizarCentral(DM->ConnectionLeitura, p, *cdsTotal); // raises the missing centre
    // The lambda holds p by reference, which is sound because p lives until the method ends and
    // the grid takes the focus only after the wait is over.
    AguardarDemonstrativo({}, [&](TKyWaitDlg&) { TotalizarCentral(DM->ConnectionLeitura, p, *cdsTotal); });
    grdTotal->setFocus();
}

// Prints what cdsTotal already holds without counting again, so the paper matches the rows loaded
// for the grid. Data changed since then appears only after Atualizar or a new entry to the totals
// page.
void TFRelPassagemMarcadaCentral::Imprimir()
{
    ImprimirTotais(*cdsTotal, DetalhesRelatorio, 123);
}

TFRelPassagemMarcadaCentral* ExibirRelPassagemMarcadaCentral()
{
    return ShowForm<TFRelPassagemMarcadaCentral>(nullptr);
}
