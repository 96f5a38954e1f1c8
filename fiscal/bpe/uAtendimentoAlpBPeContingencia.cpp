/*
 * A wizard of three pages that leads from search parameters to a voucher, then to one of its
 * ticket lines, and from there to the contingency sale. Moving between pages drives the loading:
 * leaving the parameters for the vouchers runs the search, and entering the itinerary reads the
 * lines of the current voucher. The two datasets are the shared state, since the grids show them
 * and the buttons act on their current row. The agency code comes from whoever opens the screen
 * and is handed on to the sale. An adapter registered as a service lets other code open the screen
 * through an interface.
 */
#include "uAtendimentoAlpBPeContingencia.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "uBilhetes.h"
#include "uBusca.h"
#include "uCargaDemonstrativo.h"
#include "uControlesRotulados.h"
#include "uLayoutPagina.h"
#include "uMenuPrincipal.h"
#include "uServicos.h"

#include <QVBoxLayout>

namespace atendimentoAlpTela {

const QColor CorAtendido(0, 128, 0);

// Adapter between the service interface and the screen: it takes only the agency code from the
// request and holds no state, so one registered instance serves every call.
class TAtendimentoAlp : public IAtendimentoAlpContingencia {
public:
    // The leading :: is needed to name the free function outside this namespace.
    void ExibirAtendimentoAlpBPeContingencia(const TAtendimentoContingencia& Atendimento) override
    {
        ::ExibirAtendimentoAlpBPeContingencia(Atendimento.Agencia_Codigo);
    }
};

} // namespace atendimentoAlpTela

// Builds the pages, the datasets' sources and the grid painting. No data is read here; the
// datasets get their structure in Preparar and their rows when the pages change.
TFAtendimentoAlpBPeContingencia::TFAtendimentoAlpBPeContingencia(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FAtendimentoAlpBPeContingencia"));
    setWindowTitle(QStringLiteral("Atendimento de ALP para BPe contingência"));
    resize(820, 520);
    pagMestre->setTitle(QStringLiteral("Parâmetro"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros e clique em \"Avançar\"."));
    // Makes the code and name rows of one agency. The controls do not exist yet when this runs, so
    // it takes the addresses of the member pointers; the handlers follow them only when an event
    // fires, after Into has filled them. Capturing the pointers' present values instead would keep
    // nulls.
    const auto agencia = [this](const char* nome, const char* rotulo, TKyComboEdit** codigo, const char* nomeNome,
                                TKyEdit** edtNome, bool beside) {
        return LinhasCodigoNome(
            {.Name = nome,
             .Caption = rotulo,
             .Width = 6,
             .OnButtonClick = [this, codigo, edtNome](QObject*) { agenciaButtonClick(**codigo, **edtNome); },
             .Beside = beside,
             .StrZero = 4,
             .OnValidate = [this, codigo, edtNome](QObject*) { agenciaValidate(**codigo, **edtNome); },
             .Into = codigo},
            nomeNome, edtNome);
    };
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        {{.Name = "edtNumero", .Caption = "Número ALP", .Width = 12, .DataType = dtInteger, .Into = &edtNumero}},
        {{.Kind = ckGroup, .Name = "grpDataEmissao", .Caption = " Data emissão ", .Width = 30,
          .Rows = LinhasPeriodo({.Name = "edtDataInicial", .Caption = "Inicial", .Into = &edtDataInicial},
                                {.Name = "edtDataFinal", .Caption = "Final", .Into = &edtDataFinal})}},
        {{.Name = "edtPassageiro", .Caption = "Passageiro (começando com)", .CharCase = ecUpperCase,
          .Into = &edtPassageiro}},
        LinhasCodigoNome({.Name = "edtCliente_Documento", .Caption = "CPF/CNPJ do cliente", .Width = 20,
                          .OnButtonClick = [this](QObject*) { edtCliente_DocumentoButtonClick(); },
                          .OnValidate = [this](QObject*) { edtCliente_DocumentoValidate(); },
                          .Into = &edtCliente_Documento},
                         "edtCliente_Nome", &edtCliente_Nome),
        {{.Kind = ckComboBox, .Name = "cbxTipo", .Caption = "Tipo", .Width = 15,
          .Items = {"", "Agência", "Internet", "Televenda", "Requisitada"}, .Style = csDropDownList, .Default = 0,
          .Into = &cbxTipo}},
        {{.Kind = ckGroup, .Name = "grpAgencias", .Caption = "  Agências  ", .Rows = JuntarLinhas({
            agencia("edtEmitente_Codigo", "Emitente", &edtEmitente_Codigo, "edtEmitente_Nome", &edtEmitente_Nome, false),
            agencia("edtDestino_Codigo", "Destino", &edtDestino_Codigo, "edtDestino_Nome", &edtDestino_Nome, false),
        })}},
    }));
    // clang-format on

    dtsAlp = FontePagina(this, "Alp", cdsAlp, false);
    // The sources must exist before the pages below, which receive them as Source, and the dataset
    // pointers are null until they pass through FontePagina. Preparar dereferences both later.
    dtsItinerario = FontePagina(this, "Itinerario", cdsItinerario, false);
    pagAlp = MontarPagina(this, {.Name = "pagAlp",
                                 .Title = "Alp",
                                 .Subtitle = "Selecione a ALP a ser atendida e clique em \"Avançar\".",
                                 .Source = dtsAlp,
                                 .Rows = {{.Kind = ckGrid, .Name = "grdAlp", .Into = &grdAlp},
                                          {.Kind = ckButton,
                                           .Name = "btnDetalhes",
                                           .Caption = "Detalhes",
                                           .Width = 12,
                                           .Stretch = 0,
                                           .OnChange = [this](QObject*) { btnDetalhesClick(); },
                                           .Into = &btnDetalhes}}});
    // The button btnAlp shares its handler with btnDetalhes of the previous page: both open the
    // current voucher, not the selected ticket line.
    pagItinerario = MontarPagina(this, {.Name = "pagItinerario",
                                        .Title = "Itinerário",
                                        .Subtitle = "Selecione o itinerário para realizar o atendimento",
                                        .Source = dtsItinerario,
                                        .Rows = {{.Kind = ckGrid, .Name = "grdItinerario", .Into = &grdItinerario},
                                                 {.Kind = ckButton,
                                                  .Name = "btnAtender",
                                                  .Caption = "Atender",
                                                  .Width = 12,
                                                  .Stretch = 0,
                                                  .OnChange = [this](QObject*) { btnAtenderClick(); },
                                                  .Into = &btnAtender},
                                                 {.Kind = ckButton,
                                                  .Name = "btnAlp",
                                                  .Caption = "Alp",
                                                  .Width = 12,
                                                  .Stretch = 0,
                                                  .Beside = true,
                                                  .OnChange = [this](QObject*) { btnDetalhesClick(); },
                                                  .Into = &btnAlp}}});
    pagItinerario->layout()->addWidget(LegendaQuadro(pagItinerario, QStringLiteral("Itinerário atendido"),
                                                     atendimentoAlpTela::CorAtendido, Qt::white));
    // The grids only serve to choose a row, and nothing here writes their datasets back.
    for (TKyDBGrid* g : {grdAlp, grdItinerario})
        g->setReadOnly(true);
    // The issued tickets in green with white text.
    grdItinerario->OnDrawColumnCell = [this](TDBGrid& grade, TGridCell& cel, TColumn& coluna, TGridDrawState estado) {
        // The flag is read for the row being painted; FieldByName(...).AsBoolean would give the
        // current record's and colour the whole grid alike. Rows not issued leave with their
        // colours untouched.
        if (cel.row < 0 || !cdsItinerario->Active()
            || !cdsItinerario->ViewValue(cel.row, cdsItinerario->FieldByName("Emitido")).toBool())
            return;
        cel.brushColor = atendimentoAlpTela::CorAtendido;
        cel.fontColor = Qt::white;
        // The colours only take effect through this drawing, so it has to come after both are set.
        grade.DefaultDrawColumnCell(cel, coluna, estado);
    };
    // Both buttons depend on the same service that btnDetalhesClick calls.
    for (TKyButton* b : {btnDetalhes, btnAlp})
        VincularServico<IAbrirAlp>(b, QStringLiteral("AbrirAlp"));
}

void TFAtendimentoAlpBPeContingencia::FormCreate()
{
    TFBaseAssMap::FormCreate();
    Preparar();
}

// Needs the datasets made in the constructor, and must run before either Carregar method fills
// them.
void TFAtendimentoAlpBPeContingencia::Preparar()
{
    PrepararAlpsAtendimento(*cdsAlp);
    PrepararItinerariosAlp(*cdsItinerario);
}

// Each time this runs the period goes back to today alone, replacing dates typed before; the other
// parameters stay as they were.
void TFAtendimentoAlpBPeContingencia::FormShow()
{
    TFBaseAssMap::FormShow();
    const TDateTime hoje = TDateTime::today();
    edtDataInicial->setAsDate(hoje);
    edtDataFinal->setAsDate(hoje);
}

// Copies the controls without checking them. The document and agency codes are validated
// beforehand, when the wizard leaves the first page.
TFiltroAtendimentoAlp TFAtendimentoAlpBPeContingencia::Filtro() const
{
    TFiltroAtendimentoAlp f;
    // A separate flag tells a blank field from a typed 0, which Numero alone could not.
    f.TemNumero = !edtNumero->Text().trimmed().isEmpty();
    if (f.TemNumero)
        f.Numero = edtNumero->AsInteger();
    // An empty date leaves the filter's own default in place instead of converting an empty
    // control; the final date follows the same rule.
    if (!edtDataInicial->IsNull())
        f.DataInicial = edtDataInicial->AsDate();
    if (!edtDataFinal->IsNull())
        f.DataFinal = edtDataFinal->AsDate();
    f.Passageiro = edtPassageiro->Text();
    f.Cliente_Documento = edtCliente_Documento->Text();
    f.Tipo = cbxTipo->Text();
    f.AgenciaEmitente = edtEmitente_Codigo->Text();
    f.AgenciaDestino = edtDestino_Codigo->Text();
    return f;
}

// Accepts an empty document, since the client is an optional parameter. Otherwise it checks the
// number, rewrites it in its formatted form and looks up the name, raising an error on the control
// at the first failure.
void TFAtendimentoAlpBPeContingencia::edtCliente_DocumentoValidate()
{
    // Cleared first, so that a number that fails below does not stay beside the previous client's
    // name.
    edtCliente_Nome->setText(QString());
    const QString texto = edtCliente_Documento->Text().trimmed();
    if (texto.isEmpty())
        return;
    // Punctuation is dropped before the check, so the number may be typed with or without it.
    const QString digitos = OnlyDigits(texto);
    const QString formatado = FormatCPFCNPJ(digitos);
    if (!ValidCPFCNPJ(digitos))
        RaiseControlErrorFmt(edtCliente_Documento->Editor(), QStringLiteral("Número de CPF ou CNPJ inválido: %s"),
                             {formatado});
    edtCliente_Documento->setText(formatado);
    // Past the check the number is a CPF or a CNPJ, so its length decides the table: 11 digits
    // search PessoaFisica, otherwise PessoaJuridica.
    const QString sql =
        digitos.size() == 11
            ? QStringLiteral("SELECT Pessoa.Nome FROM PessoaFisica JOIN Pessoa ON Pessoa.Id ="
                             " PessoaFisica.Pessoa_Id WHERE PessoaFisica.CPF = :Documento LIMIT 1")
            : QStringLiteral("SELECT Pessoa.Nome FROM PessoaJuridica JOIN Pessoa ON Pessoa.Id ="
                             " PessoaJuridica.Pessoa_Id WHERE PessoaJuridica.CNPJ = :Documento LIMIT 1");
    // The comparison uses the formatted text, not the bare digits, so it relies on CPF and CNPJ
    // being stored with the same punctuation.
    const Variant nome = KyScalar(DM->Connection, sql, {{"Documento", formatado}});
    if (nome.isNull())
        RaiseControlError(edtCliente_Documento->Editor(), QStringLiteral("Cliente não cadastrado."));
    edtCliente_Nome->setText(nome.toString());
}

// A cancelled search leaves both fields as they were.
void TFAtendimentoAlpBPeContingencia::edtCliente_DocumentoButtonClick()
{
    TPessoa p;
    if (!GetBusca().Pessoa(p, false))
        return;
    edtCliente_Documento->setText(p.CPF_CNPJ);
    edtCliente_Nome->setText(p.Nome);
    // The person came from the search, so the field is marked as checked and leaving the page does
    // not validate it again.
    edtCliente_Documento->setValidated(true);
}

// Serves both the issuing and the destination agency, which is why the controls come as
// parameters. An empty code is accepted and leaves the name empty; an unknown one raises an error
// on its own control.
void TFAtendimentoAlpBPeContingencia::agenciaValidate(TKyComboEdit& Codigo, TKyEdit& Nome)
{
    Nome.setText(QString());
    const QString codigo = Codigo.Text().trimmed();
    if (codigo.isEmpty())
        return;
    const Variant nome = KyScalar(
        DM->Connection, QStringLiteral("SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo"), {{"Codigo", codigo}});
    if (nome.isNull())
        RaiseControlErrorFmt(Codigo.Editor(), QStringLiteral("Seccionamento não cadastrado ou indisponível: %s"),
                             {codigo});
    Nome.setText(nome.toString());
}

// As with the client, a chosen section fills code and name and counts as validated; a cancelled
// search changes nothing.
void TFAtendimentoAlpBPeContingencia::agenciaButtonClick(TKyComboEdit& Codigo, TKyEdit& Nome)
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    Codigo.setText(s.Codigo);
    Nome.setText(s.Nome);
    Codigo.setValidated(true);
}

void TFAtendimentoAlpBPeContingencia::CarregarAlps()
{
    // The filter is read from the controls once, before the wait dialog opens.
    const TFiltroAtendimentoAlp f = Filtro();
    AguardarDemonstrativo(
        {.Texto = QStringLiteral("Aguarde enquanto o sistema processa os dados..."), .Cancelar = false},
        [&](TKyWaitDlg&) { CarregarAlpsAtendimento(DM->Connection, f, *cdsAlp); });
}

// Also serves to refresh the lines after a sale, so that a ticket just issued turns green.
void TFAtendimentoAlpBPeContingencia::CarregarItinerarios()
{
    // With no voucher found there is no Id to read, and 0 goes to the loader in its place.
    const int alp = cdsAlp->IsEmpty() ? 0 : cdsAlp->FieldByName("Id").AsInteger();
    CarregarItinerariosAlp(DM->Connection, alp, *cdsItinerario);
}

// Validates, lets the base class act, then loads, in that order. A failed validation raises before
// the base class and the queries run.
void TFAtendimentoAlpBPeContingencia::AssistenteActivePageChanging(WizardPage*& ToPage)
{
    WizardPage* daPagina = Assistente->activePage();
    // Moving on with a shortcut or button may leave a field without its validation having run,
    // hence the test of each one's Validated state.
    if (daPagina == pagMestre && ToPage != pagMestre) {
        // The codes typed last are checked before they filter.
        for (TKyComboEdit* c : {edtCliente_Documento, edtEmitente_Codigo, edtDestino_Codigo})
            if (!c->Validated())
                c->Validate();
    }
    // ToPage is a reference the base class may change, so the page to load is decided only after
    // this call.
    TFBaseAssMap::AssistenteActivePageChanging(ToPage);
    // Vouchers are searched only when coming from the parameters. Going back from the itinerary
    // keeps the list and its current voucher, while the itinerary is read on each entry because
    // the voucher may have changed.
    if (ToPage == pagAlp && daPagina == pagMestre)
        CarregarAlps();
    else if (ToPage == pagItinerario)
        CarregarItinerarios();
}

void TFAtendimentoAlpBPeContingencia::AssistenteActivePageChanged()
{
    TFBaseAssMap::AssistenteActivePageChanged();
}

// Does nothing when there is no voucher or when no voucher screen is registered.
void TFAtendimentoAlpBPeContingencia::btnDetalhesClick()
{
    if (cdsAlp->IsEmpty() || !TServico<IAbrirAlp>::Registrado(QStringLiteral("AbrirAlp")))
        return;
    TServico<IAbrirAlp>::Obter(QStringLiteral("AbrirAlp")).AbrirAlp(cdsAlp->FieldByName("Id").AsString());
}

// Passes the current ticket line to the contingency sale. Issued lines are refused, and the
// stretch and agency are set beforehand rather than left to the user.
void TFAtendimentoAlpBPeContingencia::btnAtenderClick()
{
    if (cdsItinerario->IsEmpty())
        return;
    const DataSet& i = *cdsItinerario;
    // A ticket already issued is not issued again: the voucher's line has paid for so many.
    if (i.FieldByName("Emitido").AsBoolean())
        RaiseError(QStringLiteral("Esta passagem do itinerário já foi emitida."));
    TAberturaConfirmarPassagem a;
    a.ConfirmarTipo = ctBPeContingencia;
    a.TipoAtendimento = ctALP;
    // Ties the sale to this one line of the voucher, not to the voucher as a whole.
    a.AlpPassagem_Id = i.FieldByName("Id").AsInteger();
    a.AgenciaEmitente = Agencia_Codigo;
    // The sale's stretch is the line's: the lookup opens on it and the user cannot change it.
    a.ConsultaHorario.Origem_Codigo = i.FieldByName("Origem_Codigo").AsString();
    a.ConsultaHorario.Destino_Codigo = i.FieldByName("Destino_Codigo").AsString();
    a.ConsultaHorario.Embarque_Codigo = i.FieldByName("Embarque_Codigo").AsString();
    a.ConsultaHorario.Desembarque_Codigo = i.FieldByName("Desembarque_Codigo").AsString();
    // The lines are read again however the sale ended (a cancelled one raises the silent abort).
    try {
        TServico<IConfirmarPassagem>::Obter(QStringLiteral("AbrirConfirmarPassagem")).AbrirConfirmarPassagem(a);
    } catch (...) {
        // Rethrowing after the reload lets the abort or error go on to the caller; swallowing it
        // would make a failed sale look finished.
        CarregarItinerarios();
        throw;
    }
    CarregarItinerarios();
}

// The agency is assigned after ShowForm returns, so code that runs while the form is created or
// shown cannot rely on it. Opening the screen again for another agency replaces the code on the
// same form.
TFAtendimentoAlpBPeContingencia* ExibirAtendimentoAlpBPeContingencia(const QString& Agencia_Codigo)
{
    TFAtendimentoAlpBPeContingencia* f = ShowForm<TFAtendimentoAlpBPeContingencia>(nullptr);
    f->Agencia_Codigo = Agencia_Codigo;
    return f;
}

// The service takes over the adapter; the screen itself is only made when the service is called.
void RegistrarAtendimentoAlpContingencia()
{
    TServico<IAtendimentoAlpContingencia>::Registrar(std::make_unique<atendimentoAlpTela::TAtendimentoAlp>());
}
