/*
 * Builds a wizard that asks for a boarding state, an alighting state, a sale period and optional
 * filters, then shows the grouped ticket figures in a read-only grid. Typed or searched state
 * abbreviations become ids held in the form, and Parametros gathers these with the edits and the
 * section list into one parameter struct. Arriving at the result page triggers the required-field
 * checks and then the load, so the query runs again on each arrival. The form owns the opened
 * query, and the grid and the printed report both read that same object.
 */
#include "uLigarCodigo.h"
#include "uCargaDemonstrativo.h"
#include "uRelPassagemPorEstados.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyFormUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyZQuery.h"
#include "KywwDBNavigator.h"
#include "ParametrosGestao.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uMsgDadosDlg.h"
#include "uPaginaAgencias.h"
#include "uRSClientZeos.h"

#include <QStyle>

using namespace parametrosGestao;

namespace {

// Variant of the shared agency page used here to pick boarding sections. Nothing in this form
// demands a section; whatever Ids() returns goes into SeccEmbarque.
constexpr TVarianteAgencias VariantePorEstados{.Nome = "SeccEmbarque",
                                               .Pagina = "pagSeccionamentos",
                                               .Titulo = "Seccionamentos",
                                               .Subtitulo = "Caso necessario informe os seccionamentos de embarque.",
                                               .Seccionamentos = true,
                                               .RestringirSetor = false,
                                               .ComGrupo = false};

} // namespace

TFRelPassagemPorEstados::TFRelPassagemPorEstados(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelPassagemPorEstados"));
    setWindowTitle(QStringLiteral("Relatório de passagem por estados"));
    resize(760, 520);
    pagMestre->setTitle(QStringLiteral("Parâmetros"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros e clique em avançar."));
    const auto uf = [](const char* nome, const char* rotulo, TKyComboEdit** into) {
        return TKyLayoutRow{
            .Kind = ckComboEdit, .Name = nome, .Caption = rotulo, .Width = 5, .CharCase = ecUpperCase, .Into = into};
    };
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome(uf("edtUFEmbarque_Sigla", "UF de embarque", &edtUFEmbarque_Sigla), "edtUFEmbarque_Nome",
                         &edtUFEmbarque_Nome),
        LinhasCodigoNome(uf("edtUFDesembarque_Sigla", "UF de desembarque", &edtUFDesembarque_Sigla),
                         "edtUFDesembarque_Nome", &edtUFDesembarque_Nome),
        LinhasCodigoNome({.Kind = ckComboEdit, .Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 7,
                          .CharCase = ecUpperCase, .StrZero = 5, .Into = &edtLinha_Codigo},
                         "edtLinha_Descricao", &edtLinha_Descricao),
        {{.Name = "edtHorarioInicial", .Caption = "Horário inicial", .Width = 6, .DataType = dtShortTime,
          .Into = &edtHorarioInicial}},
        {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = " Período ", .Stretch = 0, .Rows = LinhasPeriodo(
            {.Name = "edtDataInicial", .Into = &edtDataInicial}, {.Name = "edtDataFinal", .Into = &edtDataFinal})}},
    }));
    // clang-format on
    LigarCodigo(edtLinha_Codigo, {edtLinha_Descricao}, ligacaoCodigo::Linha());
    // Both states get the same two handlers. The handlers outlive the loop, so they capture the
    // pointers by value; id points to a form member, which lets one body write to UfEmbarque_Id or
    // to UFDesembarque_Id.
    for (auto [sigla, nome, id] : {std::tuple{edtUFEmbarque_Sigla, edtUFEmbarque_Nome, &UfEmbarque_Id},
                                   std::tuple{edtUFDesembarque_Sigla, edtUFDesembarque_Nome, &UFDesembarque_Id}}) {
        sigla->OnButtonClick = [sigla, nome, id](QObject*) {
            TUF u;
            // A cancelled search leaves the abbreviation, the name and the id as they were.
            if (!GetBusca().UF(u))
                return;
            sigla->setText(u.Sigla);
            nome->setText(u.Nome);
            *id = u.Id;
            // The id has just come from the search itself, so the text counts as validated without
            // going through validarUF.
            sigla->setValidated(true);
        };
        sigla->OnValidate = [this, sigla, nome, id](QObject*) { validarUF(sigla, nome, *id); };
    }
    Seccionamentos = new TPaginaAgencias(this, VariantePorEstados);
    // Placeholder for the dataset argument: this page shows QPassagem, which CarregarResultado
    // attaches to dtsPassagem after each load.
    TKyClientDataSet* nada = nullptr;
    dtsPassagem = FontePagina(this, "Passagem", nada, false);
    TKywwDBNavigator* nav = nullptr;
    pagResultado =
        MontarPagina(this, {.Name = "pagResultado",
                            .Title = "Resultado",
                            .Subtitle = "Resultado do relatório de passagem por estados.",
                            .VisibleButtons = {K::Back, K::Cancel},
                            .EnabledButtons = {K::Back, K::Cancel},
                            .Source = dtsPassagem,
                            .Rows = {{.Kind = ckNavigator, .Name = "Nav", .Buttons = {nbsCustom}, .Into = &nav},
                                     {.Kind = ckGrid, .Name = "grdPassagem", .Into = &grdPassagem}}});
    navImprimir = BotaoNavegador(nav, {.Name = "navImprimir",
                                       .Caption = "Imprimir",
                                       .Icon = QStyle::SP_FileDialogDetailedView,
                                       .OnClick = [this] { navImprimirClick(); }});
    grdPassagem->setReadOnly(true);
}

TFRelPassagemPorEstados::~TFRelPassagemPorEstados() = default;

// Turns the typed abbreviation into an id and a name. An empty text resets the id to 0 and clears
// the name, an unknown one raises on the edit, and a repeated one is settled by the user in a
// dialog.
void TFRelPassagemPorEstados::validarUF(TKyComboEdit* Sigla, TKyEdit* Nome, int& Id)
{
    const QString t = Sigla->Text().trimmed();
    if (t.isEmpty()) {
        Id = 0;
        Nome->setText(QString());
        return;
    }
    // The LEFT JOIN keeps a state that has no country row; Pais is then null and serves only to
    // tell equal abbreviations apart.
    auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
        SELECT UF.Id, UF.Nome, UF.Sigla, Pais.Nome AS Pais
          FROM UF LEFT JOIN Pais ON Pais.Id = UF.Pais_Id
         WHERE UF.Sigla = :Sigla ORDER BY UF.Nome)"),
                         {{"Sigla", t}});
    if (q->IsEmpty())
        RaiseControlErrorFmt(Sigla->Editor(), QStringLiteral("Unidade federativa não cadastrada ou indisponível: %s"),
                             {Variant(t)});
    // The same abbreviation may exist in more than one country. The dialog works on q itself, so
    // the row chosen there is the current one when the id and name are read below.
    if (q->RecordCount() > 1) {
        q->FieldByName("Id").setVisible(false);
        q->FieldByName("Sigla").setVisible(false);
        q->FieldByName("Nome").setDisplayWidth(20);
        q->FieldByName("Pais").setDisplayWidth(20);
        q->FieldByName("Pais").setDisplayLabel(QStringLiteral("País"));
        if (!MsgDadosSelecionar(q.get(), 400, 300, QStringLiteral("Unidade federativa"),
                                QStringLiteral("Escolha a unidade federativa e confirme.")))
            return;
    }
    Id = q->FieldByName("Id").AsInteger();
    Nome->setText(q->FieldByName("Nome").AsString());
}

TParametrosPorEstados TFRelPassagemPorEstados::Parametros() const
{
    TParametrosPorEstados p;
    p.UfEmbarque_Id = UfEmbarque_Id;
    p.UfDesembarque_Id = UFDesembarque_Id;
    p.DataInicial = Data(edtDataInicial);
    p.DataFinal = Data(edtDataFinal);
    p.Linha_Codigo = edtLinha_Codigo->Text().trimmed();
    // The code and description are joined for display, for example 00123 and "A X B" give "00123-A
    // X B". Without a code the whole text stays empty, so no lone hyphen appears.
    p.Linha_Descricao =
        p.Linha_Codigo.isEmpty() ? QString() : p.Linha_Codigo + QStringLiteral("-") + edtLinha_Descricao->Text();
    // A null time is passed as an empty string rather than as whatever text the edit displays.
    p.HorarioInicial = edtHorarioInicial->IsNull() ? QString() : edtHorarioInicial->Text().trimmed();
    p.SeccEmbarque = Seccionamentos->Ids();
    return p;
}

void TFRelPassagemPorEstados::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Tested after the base call, because ToPage is a reference that the base handler is able to
    // change.
    if (ToPage != pagResultado)
        return;
    // The casts give the braced list a single element type, since combo edits and plain edits are
    // mixed. Line, time and sections are left out because they are optional filters.
    for (TKyEdit* e : {static_cast<TKyEdit*>(edtUFEmbarque_Sigla), static_cast<TKyEdit*>(edtUFDesembarque_Sigla),
                       edtDataInicial, edtDataFinal})
        ExigirPreenchido(e);
    // Settles a row still being edited in the section list before Parametros reads the ids from
    // it.
    Seccionamentos->cdsAgenciaEmitente->CheckBrowseMode();
    CarregarResultado();
}

void TFRelPassagemPorEstados::CarregarResultado()
{
    const TParametrosPorEstados p = Parametros();
    // The source must let go of the old query first: assigning QPassagem destroys the previous
    // object, and dtsPassagem would otherwise keep a dangling pointer.
    dtsPassagem->setDataSet(nullptr);
    AguardarDemonstrativo({.Cancelar = false},
                          [&](TKyWaitDlg&) { QPassagem = AbrirPassagemPorEstados(DM->Connection, p); });
    // These columns are only hidden from the grid. They remain in the dataset, which
    // navImprimirClick hands over whole to the report.
    for (const char* c : {"Periodo", "Quebra", "Linha_Descricao", "HorarioInicial", "UfDesembarque_Nome"})
        QPassagem->FieldByName(c).setVisible(false);
    const auto rotulo = [this](const char* c, const char* texto, int largura) {
        Field& f = QPassagem->FieldByName(c);
        f.setDisplayLabel(QString::fromUtf8(texto));
        f.setDisplayWidth(largura);
    };
    rotulo("UfEmbarque_Nome", "Uf embarque", 20);
    rotulo("SeccDesembarque", "Desembarque", 40);
    rotulo("Qtd", "Quantidade", 10);
    rotulo("Total", "Receita", 15);
    QPassagem->FieldByName("Total").setDisplayFormat(QStringLiteral("#,##0.00"));
    dtsPassagem->setDataSet(QPassagem.get());
}

void TFRelPassagemPorEstados::navImprimirClick()
{
    // QPassagem is null until the first load, so the pointer is tested before IsEmpty().
    if (!QPassagem || QPassagem->IsEmpty())
        RaiseError(QStringLiteral("Nenhum registro encontrado."));
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(169);
    rs.setDataSet(QPassagem.get());
    rs.Execute();
}

TFRelPassagemPorEstados* ExibirRelPassagemPorEstados()
{
    return ShowForm<TFRelPassagemPorEstados>(nullptr);
}
