/*
 * Asks for a period, an optional agent and whether to cover all sections, then runs the express
 * parcel report through a TRSClientZeos. The answers sit in a one-record client dataset that
 * Preparar creates and fills with defaults. Finish calls Parametros, which posts, checks and
 * copies them together with the session's user and section; DefinirRelEncomendasExpress then sets
 * up the report before Execute runs it. A failed check raises, so nothing is printed.
 */
#include "uRelEncomendasExpress.h"

#include "DataModule.h"
#include "EncomendaMovimento.h"
#include "Field.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KywwDBDateTimePicker.h"
#include "uBusca.h"
#include "uLayoutPagina.h"
#include "uRSClientZeos.h"

// A single page, with Finish relabelled as the print button. The rows name fields that exist once
// Preparar has run.
TFRelEncomendasExpress::TFRelEncomendasExpress(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    using K = WizardButtonKind;
    setObjectName(QStringLiteral("FRelEncomendasExpress"));
    setWindowTitle(QStringLiteral("Encomendas express"));
    resize(600, 380);
    dtsParametros = FontePagina(this, "Parametros", cdsParametros);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Encomendas express", .Subtitle = "Demonstrativo por agência",
        .VisibleButtons = {K::Finish, K::Cancel}, .EnabledButtons = {K::Finish, K::Cancel}, .Source = dtsParametros,
        .Rows = {
            {.Kind = ckDatePicker, .Name = "dtpDataInicial", .Field = "DataInicial", .Caption = "Data inicial",
             .Width = 12, .Into = &dtpDataInicial},
            {.Kind = ckDatePicker, .Name = "dtpDataFinal", .Field = "DataFinal", .Caption = "Data final", .Width = 12,
             .Beside = true, .Into = &dtpDataFinal},
            {.Kind = ckComboEdit, .Name = "edtAgente_Codigo", .Field = "Agente_Codigo", .Caption = "Agente",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtAgente_CodigoButtonClick(); }},
            {.Kind = ckEdit, .Name = "edtAgente_Nome", .Field = "Agente_Nome", .Beside = true, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckCheckBox, .Name = "chkTodosSeccionamentos", .Field = "TodosSeccionamentos",
             .Caption = "Imprimir todos os seccionamentos!", .Into = &chkTodosSeccionamentos},
        }});
    // clang-format on
    Assistente->button(K::Finish)->setText(QStringLiteral("&Imprimir"));
    // stop is set before the printing starts, so it holds even when a check in Parametros raises.
    pagMestre->onFinishButtonClick = [this](bool& stop) {
        stop = true;
        AssistenteFinishButtonClick();
    };
}

TFRelEncomendasExpress::~TFRelEncomendasExpress() = default;

void TFRelEncomendasExpress::FormCreate()
{
    TFBaseAssMap::FormCreate();
    FPageLinks->Add(pagMestre, {cdsParametros}, {paPost});
    // The right as the screen is created.
    chkTodosSeccionamentos->setEnabled(DM->ActionList.Permitido(QStringLiteral("actEncomendaTodosSeccionamentos")));
    Preparar();
}

// Creates the fields, then the agent's handler, which needs its field to exist, then the record
// with its defaults.
void TFRelEncomendasExpress::Preparar()
{
    cdsParametros->Criar({{"DataInicial", ftDate, 0, "Data inicial"},
                          {"DataFinal", ftDate, 0, "Data final"},
                          {"Agente_Codigo", ftString, 10, "Agente"},
                          {"Agente_Nome", ftString, 100, "Nome"},
                          {"TodosSeccionamentos", ftInteger, 0, "Imprimir todos os seccionamentos!"}});
    cdsParametros->FieldByName("Agente_Codigo").OnSetText = [this](Field&, const QString& t) { AgenteSetText(t); };
    cdsParametros->Append();
    // Today as the session's section sees it, with the time cut off. Both ends of the period get
    // the same date, so the default report covers one day.
    const TDateTime hoje =
        AgoraNoSeccionamento(DM->Connection, GetSession().GetAsInteger(QStringLiteral("Seccionamento_Id"))).datePart();
    cdsParametros->FieldByName("DataInicial").setAsDateTime(hoje);
    cdsParametros->FieldByName("DataFinal").setAsDateTime(hoje);
    cdsParametros->FieldByName("TodosSeccionamentos").setAsInteger(0);
}

// Stores the trimmed code and clears the name before looking it up, so an unknown code raises with
// no stale name beside it. Empty is accepted and means no agent was given. The code must match
// exactly, with no zero-filling; if several employees share it, the lowest person id gives the
// name.
void TFRelEncomendasExpress::AgenteSetText(const QString& Texto)
{
    DataSet& p = *cdsParametros;
    const QString codigo = Texto.trimmed();
    p.FieldByName("Agente_Codigo").setAsString(codigo);
    p.FieldByName("Agente_Nome").Clear();
    if (codigo.isEmpty())
        return;
    const Variant nome = KyScalar(DM->Connection,
                                  QStringLiteral("SELECT p.NomeUsual FROM PessoaFuncionario AS f"
                                                 " JOIN Pessoa AS p ON p.Id = f.Pessoa_Id WHERE f.Codigo = :Codigo"
                                                 " ORDER BY p.Id LIMIT 1"),
                                  {{"Codigo", codigo}});
    if (nome.isNull())
        RaiseErrorFmt(QStringLiteral("Funcionário não cadastrado ou indisponível: %s"), {codigo});
    p.FieldByName("Agente_Nome").setAsString(nome.toString());
}

// Takes code and name from the employee chosen in the search, without a second lookup. A false
// return changes nothing.
void TFRelEncomendasExpress::edtAgente_CodigoButtonClick()
{
    TFuncionario f;
    if (!GetBusca().Funcionario(f, false, QStringLiteral("Pessoa.eFuncionario")))
        return;
    cdsParametros->EnsureEditing();
    cdsParametros->FieldByName("Agente_Codigo").setAsString(f.Codigo);
    cdsParametros->FieldByName("Agente_Nome").setAsString(f.NomeUsual);
}

// Turns the record into the report's parameters, or raises at the first failed check. The errors
// carry the date box concerned.
TParametrosRelEncomendas TFRelEncomendasExpress::Parametros()
{
    // Posts what is still being edited, so the checks below see the last typed values.
    if (cdsParametros->IsEditing())
        cdsParametros->Post();
    const DataSet& p = *cdsParametros;
    const QString embranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
    QWidget* inicial = dtpDataInicial;
    if (p.FieldByName("DataInicial").IsNull())
        RaiseControlErrorFmt(inicial, embranco, {QStringLiteral("Data inicial")});
    if (p.FieldByName("DataFinal").IsNull())
        RaiseControlErrorFmt(dtpDataFinal, embranco, {QStringLiteral("Data final")});
    const TKySession& s = GetSession();
    TParametrosRelEncomendas r;
    r.DataInicial = p.FieldByName("DataInicial").AsDateTime();
    r.DataFinal = p.FieldByName("DataFinal").AsDateTime();
    // Equal dates pass: the 10th to the 10th is a one-day period, while the 10th to the 9th is
    // refused, with the error on the initial date. Both dates are known to be filled by this
    // point.
    if (r.DataFinal < r.DataInicial)
        RaiseControlError(inicial, QStringLiteral("Período inválido."));
    // User and issuing section come from the session, not from the screen.
    r.Usuario_Id = s.GetAsInteger(QStringLiteral("Usuario_Id"));
    r.Emitente_Codigo = s.GetAsString(QStringLiteral("Seccionamento_Codigo"));
    r.Emitente_Id = s.GetAsInteger(QStringLiteral("Seccionamento_Id"));
    // A box ticked before the right went is not taken.
    r.TodosSeccionamentos =
        chkTodosSeccionamentos->isEnabled() && p.FieldByName("TodosSeccionamentos").AsInteger() == 1;
    // An empty agent code is passed on as it is; the agent is not a required field.
    r.Agente_Codigo = p.FieldByName("Agente_Codigo").AsString();
    return r;
}

// The parameters are read first, so a failed check raises before a report client is created. The
// client borrows the data module's connection by address and lasts until this method returns.
void TFRelEncomendasExpress::AssistenteFinishButtonClick()
{
    const TParametrosRelEncomendas p = Parametros();
    TRSClientZeos rs;
    rs.setConnection(&DM->Connection);
    // Must come before Execute: it gives the client its report definition and the parameters.
    DefinirRelEncomendasExpress(rs, p);
    rs.Execute();
}

TFRelEncomendasExpress* ExibirRelEncomendasExpress()
{
    return ShowForm<TFRelEncomendasExpress>(nullptr);
}
