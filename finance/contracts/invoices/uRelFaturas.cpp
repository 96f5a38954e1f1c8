/*
 * Provides six parameter dialogs, each of which collects values for one stored report and runs it.
 * Every constructor builds its page, links its code fields to lookups where it has them and ends
 * with Concluir, which makes the Finish button call Imprimir. Imprimir, in the base class, asks
 * the derived dialog for its Parametros and hands them to the report client with the number given
 * at construction. Optional filters are mostly passed by presence: a blank field adds no
 * parameter. The parameter names are the contract with the stored reports, so renaming one here
 * cuts the link.
 */
#include "uRelFaturas.h"

#include "Contratos.h"
#include "DataModule.h"
#include "Formats.h"
#include "KyExtCtrls.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyStrUtils.h"
#include "KywwDBDateTimePicker.h"
#include "uBusca.h"
#include "uLigarCodigo.h"
#include "uRSClientZeos.h"

namespace relFaturas {

const QString SEmBranco = QStringLiteral("O campo '%s' não pode ficar em branco.");
const QString SSubtitulo = QStringLiteral("Informe os parâmetros para emissão do relatório e confirme.");

// The parameter of that name, added when missing.
Param& parametro(Params& P, const char* Nome)
{
    // Looking first means that setting the same name twice changes one parameter and does not add
    // a duplicate.
    Param* p = P.FindParam(Nome);
    return p ? *p : P.Add(QString::fromUtf8(Nome));
}

QString textoData(TDateTime d)
{
    // Dates travel as text in year-month-day order, whatever the regional settings: 5 March 2024
    // becomes "2024-03-05", and any time of day is dropped.
    return FormatDateTime(QStringLiteral("yyyy-mm-dd"), d);
}

// The contract type of the first two options; none for "Todos".
QString tipoContrato(int indice)
{
    // Follows the order of the radio items: 0 is third parties and 1 requisitioned tickets. Every
    // other index, including -1 for no selection, gives an empty string, which the callers turn
    // into "no parameter". Reordering the items means changing this too.
    return indice == 0 ? STipoTerceiros : indice == 1 ? STipoPassagemRequisitada : QString();
}

// The read-only box beside a code field, filled by the lookup and skipped by Tab.
TKyLayoutRow nome(const char* n, TKyEdit** membro)
{
    return {.Kind = ckEdit, .Name = n, .Beside = true, .ReadOnly = true, .TabStop = false, .Into = membro};
}

// A section typed by its code (no sector restriction): its name, or the refusal; empty clears.
void ligarAgencia(TKyComboEdit* codigo, TKyEdit* nomeSecao)
{
    LigarCodigo(codigo, {nomeSecao}, ligacaoCodigo::Seccionamento(false, "Agência não cadastrada ou indisponível: %s"));
}

// Shared by the two dialogs that filter by agency. It takes the address of the dialog's pointer,
// which is set when the page is built, so ligarAgencia must come after MontarPagina.
TKyLayoutRow linhaAgencia(TKyComboEdit** codigo)
{
    return {.Kind = ckComboEdit,
            .Name = "edtAgencia_Codigo",
            .Caption = "Agência",
            .Width = 8,
            .StrZero = 4,
            .Into = codigo};
}

} // namespace relFaturas

TFRelFaturaBase::TFRelFaturaBase(int Relatorio, QWidget* AOwner) : TFBaseDlg(AOwner), FRelatorio(Relatorio)
{
    // A default size; a derived constructor runs later and can set its own.
    resize(620, 420);
}

// Describes the two date rows without creating any control; the pointers are filled once the
// caller passes the rows to MontarPagina. A dialog that uses Periodo must therefore include these
// rows in its page.
std::vector<TKyLayoutRow> TFRelFaturaBase::LinhasPeriodoRel(const char* Grupo)
{
    std::vector<TKyLayoutRow> datas = LinhasPeriodo(
        {.Kind = ckDatePicker,
         .Name = "dtpDataInicial",
         .Caption = "Data inicial",
         .Width = 12,
         .Into = &dtpDataInicial},
        {.Kind = ckDatePicker, .Name = "dtpDataFinal", .Caption = "Data final", .Width = 12, .Into = &dtpDataFinal});
    // Without a title the rows are returned loose; with one they are nested in a captioned group
    // box.
    if (!Grupo)
        return datas;
    return {{.Kind = ckGroup, .Name = "grpPeriodo", .Caption = Grupo, .Rows = datas}};
}

// Checks the period and adds it to the parameters. Both dates are required, and each error is
// raised on the control concerned, using that control's own label in the message, so a changed
// caption carries over.
void TFRelFaturaBase::Periodo(Params& P)
{
    using namespace relFaturas;
    if (dtpDataInicial->Date().isZero())
        RaiseControlErrorFmt(dtpDataInicial, SEmBranco, {dtpDataInicial->LabelCaption()});
    if (dtpDataFinal->Date().isZero())
        RaiseControlErrorFmt(dtpDataFinal, SEmBranco, {dtpDataFinal->LabelCaption()});
    // The two values are compared whole, without cutting them to the day. Equal dates pass, so a
    // one-day period is valid.
    if (dtpDataFinal->Date() < dtpDataInicial->Date())
        RaiseControlError(dtpDataInicial, QStringLiteral("Período inválido."));
    // Written only after all three checks, so a refused period leaves the parameters without
    // dates.
    relFaturas::parametro(P, "DataInicial").setAsString(relFaturas::textoData(dtpDataInicial->Date()));
    relFaturas::parametro(P, "DataFinal").setAsString(relFaturas::textoData(dtpDataFinal->Date()));
}

// Sets the Finish button's text and action. The lambda keeps the dialog's pointer and calls
// Imprimir at click time, when the derived Parametros is in place.
void TFRelFaturaBase::Concluir(const char* Finalizar)
{
    using K = TKyJvWizardButtonKind;
    Assistente->button(K::Finish)->setText(QString::fromUtf8(Finalizar));
    Assistente->onFinishButtonClick = [this] { Imprimir(); };
}

void TFRelFaturaBase::Imprimir()
{
    // Gathered before the report client exists, so a failed check raises its message and no report
    // is started. Parametros is virtual, which makes this one method serve all the dialogs.
    const Params p = Parametros();
    TRSClientZeos rs;
    // The client receives the address of the data module's main connection and does not open one
    // of its own.
    rs.setConnection(&DM->Connection);
    rs.setRelatorio(FRelatorio);
    rs.Params() = p;
    rs.Execute();
}

// ---- Issued invoices (42).

TFRelFaturasEmitidas::TFRelFaturasEmitidas(QWidget* AOwner) : TFRelFaturaBase(42, AOwner)
{
    using namespace relFaturas;
    using K = TKyJvWizardButtonKind;
    // The contract type starts on its first item, while the client type starts with nothing
    // selected (-1), a state that Parametros passes on as it is.
    setObjectName(QStringLiteral("FRelFaturasEmitidas"));
    setWindowTitle(QStringLiteral("Relatório de faturas emitidas"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Relatório de faturas emitidas",
        .Subtitle = "Informe os parâmetros para emissão do relatório e confirme.",
        .VisibleButtons = {K::Finish, K::Cancel}, .EnabledButtons = {K::Finish, K::Cancel},
        .Rows = JuntarLinhas({
            {{.Kind = ckRadioGroup, .Name = "rgpTipoContrato", .Caption = "Tipo de contrato",
              .Items = {"Atendimentos a terceiros", "Passagens requisitadas", "Todos"}, .Default = 0, .Columns = 3,
              .Into = &rgpTipoContrato}},
            LinhasPeriodoRel("Período"),
            {{.Kind = ckRadioGroup, .Name = "rgpTipoCliente", .Caption = " Tipo de cliente ",
              .Items = {"Todos", "Agência turismo"}, .Default = -1, .Columns = 2, .Into = &rgpTipoCliente},
             {.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 8, .StrZero = 5,
              .MaxLength = 5, .Into = &edtEmpresa_Codigo},
             nome("edtEmpresa_Nome", &edtEmpresa_Nome)},
        })});
    // clang-format on
    // The company's full name.
    LigarCodigo(edtEmpresa_Codigo, {edtEmpresa_Nome},
                ligacaoCodigo::EmpresaNomeCompleto("Empresa não cadastrada ou indisponível: %s"));
    // The dialog stays useful after printing, so the button that leaves it reads as closing and
    // not as cancelling.
    Assistente->button(K::Cancel)->setText(QStringLiteral("&Fechar"));
    Concluir("&Imprimir");
}

// Combines the contract type, the period, the client type and the company.
Params TFRelFaturasEmitidas::Parametros()
{
    Params p;
    if (const QString tipo = relFaturas::tipoContrato(rgpTipoContrato->ItemIndex()); !tipo.isEmpty())
        relFaturas::parametro(p, "TipoContrato").setAsString(tipo);
    Periodo(p);
    relFaturas::parametro(p, "eAgenciaTurismo")
        .setAsInteger(rgpTipoCliente->ItemIndex() < 0 ? -1 : rgpTipoCliente->ItemIndex());
    if (const QString e = edtEmpresa_Codigo->Text().trimmed(); !e.isEmpty())
        relFaturas::parametro(p, "Empresa_Codigo").setAsString(e);
    return p;
}

// ---- State and federal invoices (87).

TFRelFatEstadualFederal::TFRelFatEstadualFederal(QWidget* AOwner) : TFRelFaturaBase(87, AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelFatEstadualFederal"));
    setWindowTitle(QStringLiteral("Relatório"));
    // The period is this report's only input, so the page consists of the shared date rows and
    // needs no lookup.
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Faturas emitidas - Estadual e Federal",
                        .Subtitle = "Informe os parâmetros para emissão do relatório e confirme.",
                        .VisibleButtons = {K::Finish, K::Cancel},
                        .EnabledButtons = {K::Finish, K::Cancel},
                        .Rows = LinhasPeriodoRel(" Período ")});
    Concluir("Imprimir");
}

Params TFRelFatEstadualFederal::Parametros()
{
    // Periodo either fills both dates or raises, so the set returned here is complete.
    Params p;
    Periodo(p);
    return p;
}

// ---- Summary of an invoice by items (92).

TFRelResFaturaItensTerceiros::TFRelResFaturaItensTerceiros(QWidget* AOwner) : TFRelFaturaBase(92, AOwner)
{
    using namespace relFaturas;
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelResFaturaItensTerceiros"));
    setWindowTitle(QStringLiteral("Resumo da fatura por itens"));
    // Describes one of the boxes that show the chosen invoice's data; they are there for the user
    // to confirm the choice and are not sent to the report.
    const auto leitura = [](const char* n, const char* rotulo, int largura, bool aoLado, TKyEdit** membro) {
        return TKyLayoutRow{.Kind = ckEdit,
                            .Name = n,
                            .Caption = rotulo,
                            .Width = largura,
                            .Beside = aoLado,
                            .ReadOnly = true,
                            .TabStop = false,
                            .Into = membro};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Resumo da fatura por itens",
        .Subtitle = "Informe os parâmetros para emissão do relatório e confirme.",
        .VisibleButtons = {K::Finish, K::Cancel}, .EnabledButtons = {K::Finish, K::Cancel}, .Rows = {
            {.Kind = ckComboEdit, .Name = "edtFatura_Numero", .Caption = "Fatura", .Width = 10,
             .DataType = dtInteger, .Into = &edtFatura_Numero},
            leitura("edtDataEmissao", "Data de emissão", 12, false, &edtDataEmissao),
            leitura("edtDataAprovacao", "Data de aprovação", 18, true, &edtDataAprovacao),
            leitura("edtValorTotal", "Valor total", 12, true, &edtValorTotal),
            leitura("edtSituacao", "Situação", 12, true, &edtSituacao),
            leitura("edtCliente", "Cliente", 0, false, &edtCliente),
        }});
    // clang-format on
    // The approved invoice of the number typed (the search: of a third-party contract), its dates,
    // total, situation and client.
    const auto fatura = [](int Id) {
        // Loads an invoice by Id as six texts already formatted by the database. The order of the
        // columns matters: number, issue date, approval time, total, situation and client are
        // later matched by position with the controls. The NULL guard on NomeUsual is needed
        // because CONCAT returns NULL as soon as one argument is NULL.
        const auto f = KyOpenQuery(DM->Connection, QStringLiteral(R"(SELECT Fatura.Numero,
       DATE_FORMAT(Fatura.DataFatura, '%d/%m/%Y'), DATE_FORMAT(Fatura.AprovadoEm, '%d/%m/%Y %H:%i:%s'),
       FORMAT(ROUND(Fatura.ValorTotal, 2), 2, 'pt_BR'), Fatura.StatusFatura,
       CONCAT(Cliente.Id, ' - ( ', IFNULL(Cliente.NomeUsual, ''), ' )')
  FROM Fatura JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id
  JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente WHERE Fatura.Id = :Id)"),
                                   {{"Id", Id}});
        // The list has six entries even when no row is found, so the positions still agree with
        // the controls.
        QStringList c;
        for (int i = 0; i < 6; ++i)
            c << (f->IsEmpty() ? QString() : f->FieldAt(i).AsString());
        return c;
    };
    // The null slot skips the invoice number, which the user has typed already; the other five
    // values fill the boxes in the order of the query's columns.
    LigarCodigo(edtFatura_Numero, {nullptr, edtDataEmissao, edtDataAprovacao, edtValorTotal, edtSituacao, edtCliente},
                {.Procurar = [fatura](const Variant& Numero) -> std::optional<QStringList> {
                     // Turns the typed number into an Id. Several approved invoices could share a
                     // number, so the lowest Id is taken to give the same answer each time;
                     // without a match the value is 0 and the lookup reports the number as not
                     // found.
                     const int id = KyScalar(DM->Connection,
                                             QStringLiteral("SELECT Id FROM Fatura WHERE Numero = :N AND"
                                                            " StatusFatura = 'Aprovada' ORDER BY Id LIMIT 1"),
                                             {{"N", Numero}})
                                        .toInt();
                     if (id <= 0)
                         return std::nullopt;
                     return fatura(id);
                 },
                 .Buscar = [fatura]() -> std::optional<TKyEscolhaCodigo> {
                     TFatura f;
                     // The search window offers only approved invoices of third-party contracts, a
                     // narrower set than typing accepts, since the typed lookup does not test the
                     // contract type.
                     if (!GetBusca().Fatura(f, QStringLiteral("Fatura.StatusFatura = 'Aprovada' AND"
                                                              " Contrato.TipoContrato = 'Terceiros'")))
                         return std::nullopt;
                     const QStringList c = fatura(f.Id);
                     // The code put in the field is the invoice number, the first of the six
                     // values, and not the Id returned by the search. The full list fills the
                     // boxes, just as after typing.
                     return TKyEscolhaCodigo{c.value(0).toInt(), c};
                 },
                 .Mensagem = "Fatura não registrada no sistema ou não disponível: %s"});
    Concluir("&Imprimir");
}

Params TFRelResFaturaItensTerceiros::Parametros()
{
    Params p;
    // The report is asked for by invoice number. A blank field adds no parameter at all.
    if (const QString n = edtFatura_Numero->Text().trimmed(); !n.isEmpty())
        relFaturas::parametro(p, "Fatura_Numero").setAsString(n);
    return p;
}

// ---- Requisitioned tickets issued (94).

TFRelPasRequisitadasEmitidas::TFRelPasRequisitadasEmitidas(QWidget* AOwner) : TFRelFaturaBase(94, AOwner)
{
    using namespace relFaturas;
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelPasRequisitadasEmitidas"));
    setWindowTitle(QStringLiteral("Relatório de passagens emitidas requisitada"));
    // Larger than the base size, to make room for the four code fields and the group of options.
    resize(640, 520);
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Passagens requisitadas emitidas",
        .Subtitle = "Informe os parâmetros para emissão do relatório e confirme.",
        .VisibleButtons = {K::Finish, K::Cancel}, .EnabledButtons = {K::Finish, K::Cancel},
        .Rows = JuntarLinhas({
            LinhasPeriodoRel(" Período "),
            {{.Kind = ckComboEdit, .Name = "edtSistemaIntegrado_Id", .Caption = "Sistema integrado", .Width = 8,
              .DataType = dtInteger, .Into = &edtSistemaIntegrado_Id},
             nome("edtSistemaIntegrado_Nome", &edtSistemaIntegrado_Nome),
             {.Kind = ckComboEdit, .Name = "edtContrato_Numero", .Caption = "Contrato", .Width = 8,
              .DataType = dtInteger, .Into = &edtContrato_Numero},
             nome("edtContrato_Cliente", &edtContrato_Cliente),
             linhaAgencia(&edtAgencia_Codigo),
             nome("edtAgencia_Nome", &edtAgencia_Nome),
             {.Kind = ckComboEdit, .Name = "edtFatura_Id", .Caption = "Fatura", .Width = 8,
              .DataType = dtInteger, .Into = &edtFatura_Id},
             nome("edtFatura_Cliente", &edtFatura_Cliente),
             {.Kind = ckGroup, .Name = "grpOpcoes", .Caption = " Opções ", .Rows = {
                 {.Kind = ckCheckBox, .Name = "chkSepararAgencia", .Caption = "Separar por agências", .Default = true,
                  .Into = &chkSepararAgencia},
                 {.Kind = ckCheckBox, .Name = "chkFaturadas", .Caption = "Passagens faturadas", .Default = false,
                  .OnChange = [this](QObject*) {
                      // Paid tickets are a refinement of invoiced ones: each change of "Passagens
                      // faturadas" clears the paid box and enables it only while the other is
                      // ticked. chkPagas is read through the dialog when the event runs, because
                      // that control is created after this one.
                      chkPagas->setChecked(false);
                      chkPagas->setEnabled(chkFaturadas->isChecked());
                  }, .Into = &chkFaturadas},
                 {.Kind = ckCheckBox, .Name = "chkComSistemaIntegrado",
                  .Caption = "Passagens que são de sistemas integrados", .Default = true,
                  .Into = &chkComSistemaIntegrado},
                 {.Kind = ckCheckBox, .Name = "chkSemSistemaIntegrado",
                  .Caption = "Passagens que não são de sistemas integrados", .Default = true,
                  .Into = &chkSemSistemaIntegrado},
                 {.Kind = ckCheckBox, .Name = "chkPagas", .Caption = "Passagens pagas", .Default = false,
                  .Into = &chkPagas},
             }}},
        })});
    // clang-format on
    LigarCodigo(edtSistemaIntegrado_Id, {edtSistemaIntegrado_Nome},
                {.Consulta = "SELECT Descricao FROM SistemaIntegrado WHERE Id = :Codigo AND Descricao IS NOT NULL",
                 .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
                     TSistemaIntegrado s;
                     // A search without a choice returns an empty optional; otherwise the Id
                     // serves as the code and the description as its name.
                     if (!GetBusca().SistemaIntegrado(s, false))
                         return std::nullopt;
                     return TKyEscolhaCodigo{s.Id, {s.Descricao}};
                 },
                 .Mensagem = "Sistema integrado não cadastrado ou indisponível: %s",
                 .Conexao = &DM->Connection});
    // The contract's client by name; the search shows the usual one.
    LigarCodigo(edtContrato_Numero, {edtContrato_Cliente},
                {.Consulta = "SELECT Cliente.Nome FROM Contrato JOIN Pessoa Cliente ON Cliente.Id ="
                             " Contrato.Pessoa_Id_Cliente WHERE Contrato.Numero = :Codigo AND Cliente.Nome IS NOT NULL"
                             " AND Contrato.TipoContrato = 'Passagem Requisitada'"
                             " AND Contrato.StatusContrato IN ('Aprovado', 'Finalizado') LIMIT 1",
                 .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
                     TContrato c;
                     // Search and typing differ in reach: the window is limited by
                     // SContratoAprovado, while the query for a typed number accepts both
                     // "Aprovado" and "Finalizado".
                     if (!GetBusca().Contrato(c, STipoPassagemRequisitada, SContratoAprovado))
                         return std::nullopt;
                     // The field holds the contract number, not its Id, which matches the WHERE
                     // clause of the typed lookup and the Contrato_Numero parameter.
                     return TKyEscolhaCodigo{c.Numero, {c.Cliente_NomeUsual}};
                 },
                 .Mensagem = "Contrato não cadastrado ou não disponível: %s",
                 .Conexao = &DM->Connection});
    ligarAgencia(edtAgencia_Codigo, edtAgencia_Nome);
    // This field works with the invoice's Id, unlike the invoice summary dialog, which uses the
    // number. The query, the search result and the Fatura_Id parameter all have to keep to the Id.
    LigarCodigo(edtFatura_Id, {edtFatura_Cliente},
                {.Consulta = "SELECT Cliente.NomeUsual FROM Fatura JOIN Contrato ON Contrato.Id = Fatura.Contrato_Id"
                             " JOIN Pessoa Cliente ON Cliente.Id = Contrato.Pessoa_Id_Cliente WHERE Fatura.Id = :Codigo"
                             " AND Cliente.NomeUsual IS NOT NULL AND Fatura.StatusFatura = 'Aprovada'"
                             " AND Contrato.TipoContrato = 'Passagem Requisitada'",
                 .Buscar = []() -> std::optional<TKyEscolhaCodigo> {
                     TFatura f;
                     if (!GetBusca().Fatura(f, QStringLiteral("Fatura.StatusFatura = 'Aprovada' AND"
                                                              " Contrato.TipoContrato = 'Passagem Requisitada'")))
                         return std::nullopt;
                     return TKyEscolhaCodigo{f.Id, {f.Cliente_Nome}};
                 },
                 .Mensagem = "Fatura não registrada no sistema ou não disponível: %s",
                 .Conexao = &DM->Connection});
    // Matches the starting state, in which "Passagens faturadas" is unticked; from then on the
    // change handler keeps the two boxes in step.
    chkPagas->setEnabled(false);
    Concluir("&Imprimir");
}

Params TFRelPasRequisitadasEmitidas::Parametros()
{
    Params p;
    Periodo(p);
    // Adds a text filter only when something other than blanks was typed: " 15 " is sent as "15",
    // and an empty field leaves the parameter out.
    const auto opcional = [&p](const char* nome, TKyComboEdit* e) {
        if (const QString t = e->Text().trimmed(); !t.isEmpty())
            relFaturas::parametro(p, nome).setAsString(t);
    };
    opcional("SistemaIntegrado_Id", edtSistemaIntegrado_Id);
    opcional("AgEmitente", edtAgencia_Codigo);
    opcional("Contrato_Numero", edtContrato_Numero);
    opcional("Fatura_Id", edtFatura_Id);
    // These two go out as an explicit 1 or 0, so the report always learns both choices, whereas
    // the options for separating agencies and for invoiced tickets are sent only when ticked.
    relFaturas::parametro(p, "ComSistemaIntegrado").setAsInteger(chkComSistemaIntegrado->isChecked() ? 1 : 0);
    relFaturas::parametro(p, "SemSistemaIntegrado").setAsInteger(chkSemSistemaIntegrado->isChecked() ? 1 : 0);
    if (chkSepararAgencia->isChecked())
        relFaturas::parametro(p, "Separar_Agencia").setAsInteger(1);
    if (chkFaturadas->isChecked())
        relFaturas::parametro(p, "Faturadas").setAsInteger(1);
    if (!chkPagas->isChecked())
        relFaturas::parametro(p, "Passagens_Pagas").setAsInteger(1);
    return p;
}

// ---- Financial statement of requisitioned tickets (91).

TFRelDemonstrativoFinanceiro::TFRelDemonstrativoFinanceiro(QWidget* AOwner) : TFRelFaturaBase(91, AOwner)
{
    using namespace relFaturas;
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelDemonstrativoFinanceiro"));
    setWindowTitle(QStringLiteral("Relatório"));
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Demonstrativo financeiro",
                        .Subtitle = "Relatório demonstrativo financeiro de passagens requisitadas. Informe os "
                                    "parâmetros para emissão do relatório e confirme.",
                        .VisibleButtons = {K::Finish, K::Cancel},
                        .EnabledButtons = {K::Finish, K::Cancel},
                        .Rows = JuntarLinhas({
                            {linhaAgencia(&edtAgencia_Codigo), nome("edtAgencia_Nome", &edtAgencia_Nome)},
                            LinhasPeriodoRel(" Período "),
                        })});
    // Needs both controls to exist, so it follows MontarPagina.
    ligarAgencia(edtAgencia_Codigo, edtAgencia_Nome);
    Concluir("&Imprimir");
}

Params TFRelDemonstrativoFinanceiro::Parametros()
{
    Params p;
    Periodo(p);
    // This report knows the issuing agency as AgEmitente_Codigo, while the issued-tickets report
    // uses AgEmitente for the same field. The two names are not interchangeable.
    if (const QString a = edtAgencia_Codigo->Text().trimmed(); !a.isEmpty())
        relFaturas::parametro(p, "AgEmitente_Codigo").setAsString(a);
    return p;
}

// ---- Cancelled invoices (90).

TFRelFaturasCanceladas::TFRelFaturasCanceladas(QWidget* AOwner) : TFRelFaturaBase(90, AOwner)
{
    using K = TKyJvWizardButtonKind;
    setObjectName(QStringLiteral("FRelFaturasCanceladas"));
    setWindowTitle(QStringLiteral("Relatório"));
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Relatório de faturas canceladas",
                        .Subtitle = "Informe os parâmetros para emissão do relatório e confirme.",
                        .VisibleButtons = {K::Finish, K::Cancel},
                        .EnabledButtons = {K::Finish, K::Cancel},
                        .Rows = JuntarLinhas({
                            LinhasPeriodoRel("Período"),
                            {{.Kind = ckRadioGroup,
                              .Name = "rgpTipoContrato",
                              .Caption = "Tipo de contrato",
                              .Items = {"Atendimentos a terceiros", "Passagens requisitadas", "Todos"},
                              .Default = 2,
                              .Columns = 3,
                              .Into = &rgpTipoContrato}},
                        })});
    Concluir("&Imprimir");
}

Params TFRelFaturasCanceladas::Parametros()
{
    Params p;
    // Index 2 gives an empty type and so no TipoContrato parameter; index 1 sends the
    // requisitioned-ticket type.
    if (const QString tipo = relFaturas::tipoContrato(rgpTipoContrato->ItemIndex()); !tipo.isEmpty())
        relFaturas::parametro(p, "TipoContrato").setAsString(tipo);
    // An invalid period raises here and abandons the whole set, including the contract type added
    // just before.
    Periodo(p);
    return p;
}

TFRelFaturasEmitidas* ExibirRelFaturasEmitidas()
{
    return ShowForm<TFRelFaturasEmitidas>(nullptr);
}

TFRelFatEstadualFederal* ExibirRelFatEstadualFederal()
{
    return ShowForm<TFRelFatEstadualFederal>(nullptr);
}

TFRelResFaturaItensTerceiros* ExibirRelResFaturaItensTerceiros()
{
    return ShowForm<TFRelResFaturaItensTerceiros>(nullptr);
}

TFRelPasRequisitadasEmitidas* ExibirRelPasRequisitadasEmitidas()
{
    return ShowForm<TFRelPasRequisitadasEmitidas>(nullptr);
}

TFRelDemonstrativoFinanceiro* ExibirRelDemonstrativoFinanceiro()
{
    return ShowForm<TFRelDemonstrativoFinanceiro>(nullptr);
}

TFRelFaturasCanceladas* ExibirRelFaturasCanceladas()
{
    return ShowForm<TFRelFaturasCanceladas>(nullptr);
}
