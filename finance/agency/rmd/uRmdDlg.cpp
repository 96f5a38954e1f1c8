/*
 * Builds and runs the modal dialogs that collect the options for generating, filtering, printing
 * and importing RMDs, and one that shows two sets of passenger tickets. The free functions at the
 * top supply shared layout rows, code lookups and date conversions, and each constructor lays out
 * its page before binding lookups and loading the last values from the local settings. OK goes
 * through FormCloseQuery, which validates the fields and writes the settings back once its checks
 * have passed. For the option dialogs the public functions go through executar, which copies the
 * result out while the dialog still exists.
 */
#include "uRmdDlg.h"

#include "DataModule.h"
#include "Exception.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "KyDB.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBDateTimePicker.h"
#include "uConfigLocal.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

#include <memory>

namespace rmdDlg {

// The %s takes the caption of the offending field, passed in the list given to
// RaiseControlErrorFmt.
const QString SEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SValorInvalidoDlg = QStringLiteral("Valor inválido no campo '%s'");
// Shared by lerData and textoData. Both must use the same pattern, or a date written by one could
// not be read back by the other and would load as no date.
const char* const SFormatoData = "dd/MM/yyyy";

// A company by its code, only of a person that is a company (a client can hold a company code).
TKyLigacaoCodigo ligacaoEmpresa()
{
    return {.Consulta = "SELECT Pessoa.NomeUsual FROM Pessoa JOIN PessoaEmpresa"
                        " ON PessoaEmpresa.Pessoa_Id = Pessoa.Id"
                        " WHERE PessoaEmpresa.Codigo = :Codigo AND Pessoa.eEmpresa <> 0",
            .Buscar = buscaCodigo::Empresa(),
            .Conexao = &DM->Connection};
}

// A date kept in the settings as the date field shows it; an unreadable or missing text is none.
TDateTime lerData(const QString& Chave)
{
    // The text must be a real calendar date in this pattern: "05/03/2024" is read, while
    // "31/02/2024" or an empty text gives an invalid QDate and so a zero TDateTime.
    const QDate d = QDate::fromString(GetConfigLocal().ReadString(Chave).trimmed(), QLatin1String(SFormatoData));
    return d.isValid() ? TDateTime::fromQDate(d) : TDateTime();
}

// Turns the picker's zero date into a null QDate, so the option records tell "no date" by an
// invalid date and not by some early day.
QDate dataDe(const TKywwDBDateTimePicker* Edit)
{
    return Edit->Date().isZero() ? QDate() : Edit->Date().toQDate();
}

// The inverse of lerData: a picker without a date is stored as an empty text, which also
// overwrites an older stored date, so a field the user cleared comes back cleared.
QString textoData(const TKywwDBDateTimePicker* Edit)
{
    const QDate d = dataDe(Edit);
    return d.isValid() ? d.toString(QLatin1String(SFormatoData)) : QString();
}

// The company and agency codes, bound to their names when the dialog shows them.
TKyLayoutRow linhaEmpresa(TKyComboEdit** Codigo)
{
    // Into carries the address of the dialog's member. The member is null until MontarPagina has
    // built the row, so the code edit can be used only after that call.
    return {.Kind = ckComboEdit,
            .Name = "edtEmpresa_Codigo",
            .Caption = "Empresa",
            .Width = 8,
            .StrZero = 5,
            .MaxLength = 5,
            .ValidChars = "0123456789",
            .Into = Codigo};
}

// AoLado puts the agency on the same line as the row before it. The generation dialog leaves it
// false, because there the company's name already stands beside the company code.
TKyLayoutRow linhaAgencia(TKyComboEdit** Codigo, bool AoLado = false)
{
    return {.Kind = ckComboEdit,
            .Name = "edtAgencia_Codigo",
            .Caption = "Agência",
            .Width = 8,
            .Beside = AoLado,
            .StrZero = 4,
            .MaxLength = 4,
            .ValidChars = "0123456789",
            .Into = Codigo};
}

// Call it after MontarPagina, as the pointers are passed by value. The name edits may be null: the
// filter, print and import dialogs have no name fields and pass nullptr for both.
void ligarEmpresaEAgencia(TKyComboEdit* Empresa, TKyEdit* EmpresaNome, TKyComboEdit* Agencia, TKyEdit* AgenciaNome)
{
    LigarCodigo(Empresa, {EmpresaNome}, ligacaoEmpresa());
    LigarCodigo(Agencia, {AgenciaNome}, ligacaoCodigo::Agencia(false));
}

// The blank first item lets the user give no ticket type. The dialogs read the choice as text, so
// that item arrives in the options as an empty string.
TKyLayoutRow linhaTipoPassagem(TKyComboBox** Membro)
{
    return {.Kind = ckComboBox,
            .Name = "cbxTipoPassagem",
            .Caption = "Tipo de passagem",
            .Width = 14,
            .Items = {"", "Normal", "Requisitada"},
            .Style = csDropDownList,
            .Into = Membro};
}

// Both rows are given without a caption here. They are joined into the page with JuntarLinhas,
// next to the rows the dialogs list by hand.
std::vector<TKyLayoutRow> linhasPeriodo(TKywwDBDateTimePicker** De, TKywwDBDateTimePicker** Ate)
{
    return LinhasPeriodo({.Kind = ckDatePicker, .Name = "edtDataInicial", .Width = 12, .Into = De},
                         {.Kind = ckDatePicker, .Name = "edtDataFinal", .Width = 12, .Into = Ate});
}

// Runs the checks at OK in the order given, whether or not the user has left each field. An
// exception from one edit stops the loop, so the later ones are not checked and the closing code
// after the call does not run.
void validar(std::initializer_list<TKyEdit*> Edits)
{
    for (TKyEdit* e : Edits)
        e->Validate();
}

// A state: two letters, upper case; a state given clears the agency, as a state and an agency are
// never given together.
void ligarUF(TKyComboEdit* UF, TKyComboEdit* Agencia)
{
    // Starts from the shared state lookup and replaces two of its hooks: Aceitar judges a typed
    // text and Achado reacts to a row found. Both capture the edit pointers by value, so the edits
    // must exist before this is called.
    TKyLigacaoCodigo l = ligacaoCodigo::UF();
    l.Aceitar = [UF, Agencia](const QString& uf) {
        // An emptied state is accepted and leaves the agency as it is. Without this early return,
        // clearing the state would be refused by the length test below.
        if (uf.isEmpty())
            return true;
        // The length is tested first, so at(0) and at(1) stay inside the text. "SP" passes, while
        // "S", "S1" and "12" raise the error on the state field.
        if (uf.size() != 2 || !uf.at(0).isLetter() || !uf.at(1).isLetter())
            RaiseControlErrorFmt(UF, SValorInvalidoDlg, {QStringLiteral("UF")});
        // Reached with a well-formed state, so a refused text does not cost the user the agency
        // already entered.
        Agencia->setText(QString());
        return true;
    };
    // An empty column list means there is no row to take, and the agency then stays.
    l.Achado = [Agencia](const QStringList& Colunas) {
        if (!Colunas.isEmpty())
            Agencia->setText(QString());
    };
    // The empty list says that no name field follows the state. The link is moved in, so l must
    // not be used after this line.
    LigarCodigo(UF, {}, std::move(l));
}

// Upper case is set on the edit itself; Opcoes applies toUpper once more when it reads the text.
TKyLayoutRow linhaUF(TKyComboEdit** UF)
{
    return {.Kind = ckComboEdit,
            .Name = "edtUF",
            .Caption = "UF",
            .Width = 5,
            .Beside = true,
            .CharCase = ecUpperCase,
            .MaxLength = 2,
            .Into = UF};
}

// Creates a dialog, runs it and hands it to Depois after OK. T cannot be deduced from a lambda, so
// callers name the dialog class. The unique_ptr frees the dialog on each way out, also when Depois
// throws, so Depois must copy what it needs and keep no pointer into the dialog.
template <typename T> bool executar(const std::function<void(T&)>& Depois)
{
    std::unique_ptr<T> dlg(CreateForm<T>());
    // With another result Depois is not called, so the caller's record keeps the values it had
    // before.
    if (dlg->ShowModal() != mrOk)
        return false;
    Depois(*dlg);
    return true;
}

} // namespace rmdDlg

using namespace rmdDlg;

// ---- "Gerar RMD".

TFGerarRmdDlg::TFGerarRmdDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FGerarRmdDlg"));
    setWindowTitle(QStringLiteral("Gerar RMD"));
    resize(560, 330);
    // A read-only name field without a caption, placed beside the code whose name it shows.
    const auto nome = [](const char* n, TKyEdit** membro) {
        return LinhaLeitura({.Name = n, .Beside = true, .Into = membro});
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Gerar RMD",
        .Subtitle = "Informe os parâmetros e clique em Ok para confirmar. Será gerado um RMD para cada data do período"
                    " informado, exceto quando não houver movimentação.",
        .Rows = JuntarLinhas({
            {linhaEmpresa(&edtEmpresa_Codigo), nome("edtEmpresa_Nome", &edtEmpresa_Nome),
             linhaAgencia(&edtAgencia_Codigo), nome("edtAgencia_Nome", &edtAgencia_Nome)},
            linhasPeriodo(&edtDataInicial, &edtDataFinal),
            {{.Kind = ckEdit, .Name = "edtPercBaseICMS", .Caption = "Base cálc. ICMS", .Width = 12,
              .DataType = dtCurrency, .DisplayFormat = "#,##0.00%", .Default = "100",
              .OnValidate = EventoDe(this, &TFGerarRmdDlg::edtPercBaseICMSValidate), .Into = &edtPercBaseICMS},
             {.Kind = ckCheckBox, .Name = "chkEmAberto", .Caption = "Em aberto", .Beside = true, .Default = true,
              .Into = &chkEmAberto}},
        })});
    // clang-format on
    ligarEmpresaEAgencia(edtEmpresa_Codigo, edtEmpresa_Nome, edtAgencia_Codigo, edtAgencia_Nome);
    edtPercBaseICMS->setAlignment(TAlignment::Right);
    // Open tickets always count: the box shows it and cannot change it.
    chkEmAberto->setEnabled(false);
    // The company, agency and period are remembered. The ICMS percentage is not among the
    // settings, so each new dialog starts at the default of 100.
    TConfigLocal& c = GetConfigLocal();
    // The names of the codes last confirmed, looked up as if typed (an unknown one shows none).
    edtEmpresa_Codigo->setText(c.ReadString(QStringLiteral("GerarRmdEmpresa")));
    edtEmpresa_Codigo->Validate();
    edtAgencia_Codigo->setText(c.ReadString(QStringLiteral("GerarRmdAgencia")));
    edtAgencia_Codigo->Validate();
    for (auto [edit, chave] :
         {std::pair{edtDataInicial, "GerarRmdDataInicial"}, std::pair{edtDataFinal, "GerarRmdDataFinal"}}) {
        // Each end falls back to today on its own. With "01/03/2024" stored for the start and
        // nothing for the end, the period shown runs from that day to today.
        const TDateTime d = lerData(QLatin1String(chave));
        edit->setDate(d.isZero() ? TDateTime::today() : d);
    }
    setActiveControl(edtEmpresa_Codigo);
}

void TFGerarRmdDlg::edtPercBaseICMSValidate()
{
    // A blank passes here so that the user can leave the field; FormCloseQuery refuses it at OK.
    if (edtPercBaseICMS->IsNull())
        return;
    // Rounded before the range test, so the value judged is the value kept: 100.004 becomes 100.00
    // and passes, 100.006 becomes 100.01 and is refused. Both 0 and 100 are allowed.
    const Currency p = edtPercBaseICMS->AsCurrency().rounded(2);
    if (p < Currency() || p > Currency(100))
        RaiseControlErrorFmt(edtPercBaseICMS, SValorInvalidoDlg, {QStringLiteral("Base cálc. ICMS")});
    // Writes the rounded value back, so the field shows the number that Opcoes will return.
    edtPercBaseICMS->setAsCurrency(p);
}

TGerarRmd TFGerarRmdDlg::Opcoes() const
{
    // Reads the fields as they stand and checks nothing. The checks belong to FormCloseQuery, so
    // the record can be relied on once the dialog has closed with OK.
    TGerarRmd o;
    o.Empresa = edtEmpresa_Codigo->Text().trimmed();
    o.Agencia = edtAgencia_Codigo->Text().trimmed();
    o.DataInicial = dataDe(edtDataInicial);
    o.DataFinal = dataDe(edtDataFinal);
    o.PercBaseICMS = edtPercBaseICMS->AsCurrency().rounded(2);
    o.EmAberto = chkEmAberto->isChecked();
    return o;
}

void TFGerarRmdDlg::FormCloseQuery(bool& CanClose)
{
    // The base class decides first. If it refuses, or the dialog closes with a result other than
    // OK, the method returns before validating or storing, so a cancel is not blocked by a
    // half-filled form.
    TFBaseDlg::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    // Validates before the tests below, because validation looks up the names and rounds the
    // percentage that those tests and Opcoes read.
    validar({edtEmpresa_Codigo, edtAgencia_Codigo, edtPercBaseICMS});
    // The blank test comes before the one for an unknown code, so an empty field gets the message
    // about a blank and not one about a company that is not registered.
    if (edtEmpresa_Codigo->Text().trimmed().isEmpty())
        RaiseControlErrorFmt(edtEmpresa_Codigo, SEmBranco, {QStringLiteral("Empresa")});
    // The name field goes along with the code, as a code that was not found shows no name there.
    ExigirCadastrado(edtEmpresa_Codigo, edtEmpresa_Nome, "Empresa não cadastrada ou indisponível: %s");
    if (edtAgencia_Codigo->Text().trimmed().isEmpty())
        RaiseControlErrorFmt(edtAgencia_Codigo, SEmBranco, {QStringLiteral("Agência")});
    ExigirCadastrado(edtAgencia_Codigo, edtAgencia_Nome, "Agência não cadastrada ou indisponível: %s");
    // A period needs both ends: an emptied date is refused as a blank field.
    for (TKywwDBDateTimePicker* e : {edtDataInicial, edtDataFinal})
        if (e->Date().isZero())
            RaiseControlErrorFmt(e, SEmBranco, {e->LabelCaption()});
    // Both ends are known to be filled by now. Equal dates pass and make a period of one day;
    // 07/03 to 05/03 is refused, with the error shown on the start date.
    if (edtDataFinal->Date() < edtDataInicial->Date())
        RaiseControlError(edtDataInicial, QStringLiteral("Período inválido."));
    // Tests for null and not for zero, since 0 is a percentage the validation accepts.
    if (edtPercBaseICMS->IsNull())
        RaiseControlErrorFmt(edtPercBaseICMS, SEmBranco, {QStringLiteral("Base cálc. ICMS")});
    // Each refusal above raises an exception, so the settings are reached with valid values and a
    // refused attempt does not replace those last confirmed.
    TConfigLocal& c = GetConfigLocal();
    c.WriteString(QStringLiteral("GerarRmdEmpresa"), edtEmpresa_Codigo->Text());
    c.WriteString(QStringLiteral("GerarRmdAgencia"), edtAgencia_Codigo->Text());
    c.WriteString(QStringLiteral("GerarRmdDataInicial"), textoData(edtDataInicial));
    c.WriteString(QStringLiteral("GerarRmdDataFinal"), textoData(edtDataFinal));
}

bool GerarRmdDlg(TGerarRmd& Opcoes)
{
    // Opcoes names two things here: the caller's record on the left and the dialog's method on the
    // right. The record is assigned before executar frees the dialog.
    return executar<TFGerarRmdDlg>([&](TFGerarRmdDlg& d) { Opcoes = d.Opcoes(); });
}

// ---- "Filtrar RMD".

TFFiltroRmdDlg::TFFiltroRmdDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FFiltroRmdDlg"));
    setWindowTitle(QStringLiteral("Filtrar RMD"));
    resize(520, 300);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Filtrar RMD",
        .Subtitle = "Informe os parâmetros para filtragem e clique em Ok para confirmar.",
        .Rows = JuntarLinhas({
            {linhaEmpresa(&edtEmpresa_Codigo), linhaAgencia(&edtAgencia_Codigo, true),
             [&] { auto l = linhaTipoPassagem(&cbxTipoPassagem); l.Beside = true; return l; }()},
            linhasPeriodo(&edtDataInicial, &edtDataFinal),
        })});
    // clang-format on
    ligarEmpresaEAgencia(edtEmpresa_Codigo, nullptr, edtAgencia_Codigo, nullptr);
    // The codes are loaded without a Validate call, unlike in the generation dialog, as there are
    // no name fields to fill here.
    TConfigLocal& c = GetConfigLocal();
    edtEmpresa_Codigo->setText(c.ReadString(QStringLiteral("FiltroRmdEmpresa")));
    edtAgencia_Codigo->setText(c.ReadString(QStringLiteral("FiltroRmdAgencia")));
    cbxTipoPassagem->setText(c.ReadString(QStringLiteral("FiltroRmdTipoPassagem")));
    // A missing date leaves the field empty and does not become today, because an empty end means
    // the filter has no limit on that side.
    edtDataInicial->setDate(lerData(QStringLiteral("FiltroRmdDataInicial")));
    edtDataFinal->setDate(lerData(QStringLiteral("FiltroRmdDataFinal")));
    setActiveControl(edtEmpresa_Codigo);
}

void TFFiltroRmdDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    validar({edtEmpresa_Codigo, edtAgencia_Codigo});
    // The print options record serves as the carrier of the criteria. The members without a field
    // in this dialog keep the values TRelRmd gives them.
    TRelRmd o;
    o.Empresa = edtEmpresa_Codigo->Text().trimmed();
    o.Agencia = edtAgencia_Codigo->Text().trimmed();
    o.TipoPassagem = cbxTipoPassagem->Text();
    o.DataInicial = dataDe(edtDataInicial);
    o.DataFinal = dataDe(edtDataFinal);
    // Built before the settings are written, so an exception from CondicaoRmd leaves them
    // unchanged. The text is kept in the member because FiltroRmdDlg collects it after the modal
    // loop has ended.
    Filtro = CondicaoRmd(DM->Connection, o);
    TConfigLocal& c = GetConfigLocal();
    c.WriteString(QStringLiteral("FiltroRmdEmpresa"), edtEmpresa_Codigo->Text());
    c.WriteString(QStringLiteral("FiltroRmdAgencia"), edtAgencia_Codigo->Text());
    c.WriteString(QStringLiteral("FiltroRmdTipoPassagem"), cbxTipoPassagem->Text());
    c.WriteString(QStringLiteral("FiltroRmdDataInicial"), textoData(edtDataInicial));
    c.WriteString(QStringLiteral("FiltroRmdDataFinal"), textoData(edtDataFinal));
}

bool FiltroRmdDlg(QString& Filtro)
{
    // Cleared first so that a cancelled dialog leaves an empty text and not the caller's previous
    // filter. A confirmed one gives a non-empty condition, so the two cases can be told apart.
    Filtro.clear();
    return executar<TFFiltroRmdDlg>([&](TFFiltroRmdDlg& d) { Filtro = d.Filtro; });
}

// ---- "Imprimir RMD".

TFRelRmdDlg::TFRelRmdDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FRelRmdDlg"));
    setWindowTitle(QStringLiteral("Imprimir RMD"));
    resize(560, 420);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Imprimir RMD",
        .Subtitle = "Informe os parâmetros e clique em Ok para confirmar.",
        .Rows = JuntarLinhas({
            {linhaEmpresa(&edtEmpresa_Codigo), linhaUF(&edtUF), linhaAgencia(&edtAgencia_Codigo, true),
             [&] { auto l = linhaTipoPassagem(&cbxTipoPassagem); l.Beside = true; return l; }()},
            linhasPeriodo(&edtDataInicial, &edtDataFinal),
            {{.Kind = ckRadioGroup, .Name = "rgpTipoLinha", .Caption = "Tipo da linha",
              .Items = {"Municipal", "Estadual", "Federal", "Estadual/Federal"}, .Default = -1, .Columns = 4,
              .Into = &rgpTipoLinha},
             {.Kind = ckCheckBox, .Name = "chkPaginaPorRmd", .Caption = "Reiniciar a num. a cada RMD",
              .Into = &chkPaginaPorRmd},
             {.Kind = ckCheckBox, .Name = "chkConsolidado", .Caption = "Consolidado", .Beside = true,
              .Into = &chkConsolidado}},
        })});
    // clang-format on
    ligarEmpresaEAgencia(edtEmpresa_Codigo, nullptr, edtAgencia_Codigo, nullptr);
    // Bound after the agency's own lookup and after MontarPagina, as the hooks keep copies of both
    // edit pointers.
    ligarUF(edtUF, edtAgencia_Codigo);
    TConfigLocal& c = GetConfigLocal();
    edtEmpresa_Codigo->setText(c.ReadString(QStringLiteral("RelRmdEmpresa")));
    edtAgencia_Codigo->setText(c.ReadString(QStringLiteral("RelRmdAgencia")));
    edtUF->setText(c.ReadString(QStringLiteral("RelRmdUF")));
    cbxTipoPassagem->setText(c.ReadString(QStringLiteral("RelRmdTipoPassagem")));
    edtDataInicial->setDate(lerData(QStringLiteral("RelRmdDataInicial")));
    edtDataFinal->setDate(lerData(QStringLiteral("RelRmdDataFinal")));
    // One choice is stored as four separate flags. The first true one in this order wins, so with
    // both RelRmdEstadual and RelRmdFederal set the index is 1; with none set it stays -1.
    int tipo = -1;
    for (auto [indice, chave] : {std::pair{0, "RelRmdMunicipal"}, std::pair{1, "RelRmdEstadual"},
                                 std::pair{2, "RelRmdFederal"}, std::pair{3, "RelRmdEstadualFederal"}})
        if (tipo < 0 && c.ReadBool(QLatin1String(chave)))
            tipo = indice;
    // An index of -1 shows the group with nothing selected, and FormCloseQuery then asks for a
    // choice.
    rgpTipoLinha->setItemIndex(tipo);
    chkPaginaPorRmd->setChecked(c.ReadBool(QStringLiteral("RelRmdPaginaPorRmd")));
    chkConsolidado->setChecked(c.ReadBool(QStringLiteral("RelRmdConsolidado")));
    setActiveControl(edtEmpresa_Codigo);
}

TRelRmd TFRelRmdDlg::Opcoes() const
{
    TRelRmd o;
    o.Empresa = edtEmpresa_Codigo->Text().trimmed();
    // Trimmed and raised to upper case here too, so the record does not depend on how the text got
    // into the edit.
    o.UF = edtUF->Text().trimmed().toUpper();
    o.Agencia = edtAgencia_Codigo->Text().trimmed();
    o.TipoPassagem = cbxTipoPassagem->Text();
    o.DataInicial = dataDe(edtDataInicial);
    o.DataFinal = dataDe(edtDataFinal);
    // Turns the index into flags of which at most one is true. Index 3 sets EstadualFederal alone
    // and leaves Estadual and Federal false; -1 leaves the four false. The numbers follow the
    // order of the group's items, so the two must change together.
    const int tipo = rgpTipoLinha->ItemIndex();
    o.Municipal = tipo == 0;
    o.Estadual = tipo == 1;
    o.Federal = tipo == 2;
    o.EstadualFederal = tipo == 3;
    o.PaginaPorRmd = chkPaginaPorRmd->isChecked();
    o.Consolidado = chkConsolidado->isChecked();
    return o;
}

void TFRelRmdDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    // The state goes before the agency: a state given clears the agency, and the agency must be
    // judged in that final form.
    validar({edtEmpresa_Codigo, edtUF, edtAgencia_Codigo});
    // Taken after the validation, which may have changed the fields.
    const TRelRmd o = Opcoes();
    // The text returned is dropped. An exception raised while building the condition stops the OK
    // here, before anything is stored.
    CondicaoRmd(DM->Connection, o);
    // Comes before the writes below, so a record with the four line flags false does not reach the
    // settings.
    if (rgpTipoLinha->ItemIndex() < 0)
        RaiseControlErrorFmt(rgpTipoLinha, SEmBranco, {QStringLiteral("Tipo da linha")});
    TConfigLocal& c = GetConfigLocal();
    c.WriteString(QStringLiteral("RelRmdEmpresa"), edtEmpresa_Codigo->Text());
    c.WriteString(QStringLiteral("RelRmdAgencia"), edtAgencia_Codigo->Text());
    c.WriteString(QStringLiteral("RelRmdUF"), edtUF->Text());
    c.WriteString(QStringLiteral("RelRmdTipoPassagem"), cbxTipoPassagem->Text());
    c.WriteString(QStringLiteral("RelRmdDataInicial"), textoData(edtDataInicial));
    c.WriteString(QStringLiteral("RelRmdDataFinal"), textoData(edtDataFinal));
    // The four flags are written each time, the false ones too. Going from Municipal to Federal
    // must reset RelRmdMunicipal, or the next opening would find it first and select Municipal
    // again.
    c.WriteBool(QStringLiteral("RelRmdMunicipal"), o.Municipal);
    c.WriteBool(QStringLiteral("RelRmdEstadual"), o.Estadual);
    c.WriteBool(QStringLiteral("RelRmdFederal"), o.Federal);
    c.WriteBool(QStringLiteral("RelRmdEstadualFederal"), o.EstadualFederal);
    c.WriteBool(QStringLiteral("RelRmdPaginaPorRmd"), o.PaginaPorRmd);
    c.WriteBool(QStringLiteral("RelRmdConsolidado"), o.Consolidado);
}

bool RelRmdDlg(TRelRmd& Opcoes)
{
    return executar<TFRelRmdDlg>([&](TFRelRmdDlg& d) { Opcoes = d.Opcoes(); });
}

// ---- "Importar RMD's".

TFImportaRmdDlg::TFImportaRmdDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FImportaRmdDlg"));
    setWindowTitle(QStringLiteral("Importar RMD's"));
    resize(560, 360);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Importar RMD's",
        .Subtitle = "Informe os parâmetros e clique em Ok para confirmar.",
        .Rows = JuntarLinhas({
            {linhaEmpresa(&edtEmpresa_Codigo), linhaUF(&edtUF), linhaAgencia(&edtAgencia_Codigo, true)},
            linhasPeriodo(&edtDataInicial, &edtDataFinal),
            {{.Kind = ckRadioGroup, .Name = "rgpTipoLinha", .Caption = "Tipo da linha",
              .Items = {"Municipal", "Estadual", "Federal", "Todos"}, .Default = -1, .Columns = 4,
              .Into = &rgpTipoLinha}},
        })});
    // clang-format on
    ligarEmpresaEAgencia(edtEmpresa_Codigo, nullptr, edtAgencia_Codigo, nullptr);
    ligarUF(edtUF, edtAgencia_Codigo);
    TConfigLocal& c = GetConfigLocal();
    edtEmpresa_Codigo->setText(c.ReadString(QStringLiteral("ImportarRmdEmpresa")));
    edtUF->setText(c.ReadString(QStringLiteral("ImportarRmdUF")));
    edtAgencia_Codigo->setText(c.ReadString(QStringLiteral("ImportarRmdAgencia")));
    edtDataInicial->setDate(lerData(QStringLiteral("ImportarRmdDataInicial")));
    edtDataFinal->setDate(lerData(QStringLiteral("ImportarRmdDataFinal")));
    // Same scheme as in the print dialog, with its own keys: the first flag found true gives the
    // index, and -1 means no choice was stored.
    int tipo = -1;
    for (auto [indice, chave] : {std::pair{0, "ImportarRmdMunicipal"}, std::pair{1, "ImportarRmdEstadual"},
                                 std::pair{2, "ImportarRmdFederal"}, std::pair{3, "ImportarRmdTodos"}})
        if (tipo < 0 && c.ReadBool(QLatin1String(chave)))
            tipo = indice;
    rgpTipoLinha->setItemIndex(tipo);
    setActiveControl(edtEmpresa_Codigo);
}

TImportarRmd TFImportaRmdDlg::Opcoes() const
{
    TImportarRmd o;
    o.Empresa = edtEmpresa_Codigo->Text().trimmed();
    o.UF = edtUF->Text().trimmed().toUpper();
    o.Agencia = edtAgencia_Codigo->Text().trimmed();
    o.DataInicial = dataDe(edtDataInicial);
    o.DataFinal = dataDe(edtDataFinal);
    const int tipo = rgpTipoLinha->ItemIndex();
    o.Municipal = tipo == 0;
    o.Estadual = tipo == 1;
    o.Federal = tipo == 2;
    o.Todos = tipo == 3;
    return o;
}

void TFImportaRmdDlg::FormCloseQuery(bool& CanClose)
{
    TFBaseDlg::FormCloseQuery(CanClose);
    if (!CanClose || ModalResult() != mrOk)
        return;
    validar({edtEmpresa_Codigo, edtUF, edtAgencia_Codigo});
    // The settings below take the codes from this record, so they are stored trimmed and the state
    // in upper case.
    const TImportarRmd o = Opcoes();
    TConfigLocal& c = GetConfigLocal();
    c.WriteString(QStringLiteral("ImportarRmdEmpresa"), o.Empresa);
    c.WriteString(QStringLiteral("ImportarRmdUF"), o.UF);
    c.WriteString(QStringLiteral("ImportarRmdAgencia"), o.Agencia);
    c.WriteString(QStringLiteral("ImportarRmdDataInicial"), textoData(edtDataInicial));
    c.WriteString(QStringLiteral("ImportarRmdDataFinal"), textoData(edtDataFinal));
    c.WriteBool(QStringLiteral("ImportarRmdMunicipal"), o.Municipal);
    c.WriteBool(QStringLiteral("ImportarRmdEstadual"), o.Estadual);
    c.WriteBool(QStringLiteral("ImportarRmdFederal"), o.Federal);
    c.WriteBool(QStringLiteral("ImportarRmdTodos"), o.Todos);
}

bool ImportaRmdDlg(TImportarRmd& Opcoes)
{
    return executar<TFImportaRmdDlg>([&](TFImportaRmdDlg& d) { Opcoes = d.Opcoes(); });
}

// ---- "Lista de passageiros".

TFConsGeracaoListaPasssageiroDlg::TFConsGeracaoListaPasssageiroDlg(QWidget* AOwner) : TFBaseDlg(AOwner)
{
    setObjectName(QStringLiteral("FConsGeracaoListaPasssageiroDlg"));
    setWindowTitle(QStringLiteral("Lista de passageiros"));
    resize(900, 620);
    // The data sources must exist before MontarPagina, because the grid rows take these pointers
    // by value. They start without a dataset; Mostrar attaches the callers' sets.
    dtsConsideradas = new TKyDataSource(nullptr, this);
    dtsConsideradas->setAutoEdit(false);
    dtsIgnoradas = new TKyDataSource(nullptr, this);
    dtsIgnoradas->setAutoEdit(false);
    // Makes the read-only fields under each grid. Count and sum share the currency type, and only
    // the format tells them apart: "#,##0" shows no decimals, "#,##0.00" shows two.
    const auto soma = [](const char* nome, const char* rotulo, const char* formato, bool aoLado, TKyEdit** membro) {
        return LinhaLeitura({.Name = nome,
                             .Caption = rotulo,
                             .Width = 12,
                             .Beside = aoLado,
                             .DataType = dtCurrency,
                             .DisplayFormat = formato,
                             .Into = membro});
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Lista de passageiros",
        .Subtitle = "Geração da lista de passageiros", .Rows = {
            {.Kind = ckGroup, .Name = "grpConsideradas", .Caption = "Passagens consideradas", .Rows = {
                {.Kind = ckGrid, .Name = "grdConsideradas", .Source = dtsConsideradas, .Into = &grdConsideradas},
                soma("edtQuantConsideradas", "Quant.", "#,##0", false, &edtQuantConsideradas),
                soma("edtTotalConsideradas", "Total R$", "#,##0.00", true, &edtTotalConsideradas)}},
            {.Kind = ckGroup, .Name = "grpIgnoradas", .Caption = "Passagens ignoradas", .Rows = {
                {.Kind = ckGrid, .Name = "grdIgnoradas", .Source = dtsIgnoradas, .Into = &grdIgnoradas},
                soma("edtQuantIgnoradas", "Quant.", "#,##0", false, &edtQuantIgnoradas),
                soma("edtTotalIgnoradas", "Total R$", "#,##0.00", true, &edtTotalIgnoradas)}},
        }});
    // clang-format on
    for (TKyDBGrid* g : {grdConsideradas, grdIgnoradas})
        g->setReadOnly(true);
    for (TKyEdit* e : {edtQuantConsideradas, edtQuantIgnoradas}) {
        e->setAlignment(TAlignment::Center);
        // A widget's font() is read-only, so a copy is changed and set back.
        QFont negrito = e->font();
        negrito.setBold(true);
        e->setFont(negrito);
    }
}

void TFConsGeracaoListaPasssageiroDlg::Mostrar(TKyClientDataSet& Consideradas, TKyClientDataSet& Ignoradas)
{
    // The data sources keep pointers to the caller's sets, so both sets must outlive the dialog.
    dtsConsideradas->setDataSet(&Consideradas);
    dtsIgnoradas->setDataSet(&Ignoradas);
    for (auto [dados, quant, total] : {std::tuple{&Consideradas, edtQuantConsideradas, edtTotalConsideradas},
                                       std::tuple{&Ignoradas, edtQuantIgnoradas, edtTotalIgnoradas}}) {
        // Declared inside the loop, so the sum of the ignored tickets starts again from zero.
        Currency valor;
        // Walks the caller's own set and so moves its current row. An empty set skips the loop and
        // shows a count of 0 and a sum of 0.00.
        for (dados->First(); !dados->Eof(); dados->Next())
            valor += dados->FieldByName(QStringLiteral("Valor")).AsCurrency();
        // The walk ends past the last row; going back lets the grid open at the top.
        dados->First();
        // For three tickets of 10.00, 25.50 and 4.50 the fields show 3 and 40.00.
        quant->setText(QString::number(dados->RecordCount()));
        total->setAsCurrency(valor);
    }
}

bool ConsGeracaoListaPasssageiroDlg(TKyClientDataSet& Consideradas, TKyClientDataSet& Ignoradas)
{
    // Does not go through executar, since the sets have to be shown before the modal loop starts
    // and there is nothing to copy out afterwards.
    std::unique_ptr<TFConsGeracaoListaPasssageiroDlg> dlg(CreateForm<TFConsGeracaoListaPasssageiroDlg>());
    dlg->Mostrar(Consideradas, Ignoradas);
    return dlg->ShowModal() == mrOk;
}
