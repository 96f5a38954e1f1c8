/*
 * Runs the registry of receivable titles. The constructor builds the two pages and the menu,
 * FormCreate links the pages to their datasets, and Preparar describes both datasets, binds their
 * events and opens the master. Most menu commands check the loaded record, ask for confirmation,
 * hand the title's id to a function that writes through DM->Connection, and re-read the record,
 * since those writes bypass the dataset. ExecutarTituloSaldo reuses the same form as a modal
 * dialog for one new title.
 */
#include "uCadContaReceber.h"

#include "ContasReceber.h"
#include "DataModule.h"
#include "KyDBGrid.h"
#include "KyEditDlg.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyWaitDlg.h"
#include "SqlTransaction.h"
#include "ValorDevido.h"
#include "uBusca.h"
#include "uExibirContaReceber.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRepasseTitulos.h"
#include "uServicos.h"

#include <QAction>
#include <QMenu>

#include <functional>
#include <memory>

namespace cadContaReceber {

// Goes as a template to GetEvento().TipoDocumentoSetText. QString::arg, which fills the client
// message below, replaces numbered markers only and would leave this one untouched.
const QString STipoDocumentoNaoCadastrado = QStringLiteral("Tipo de documento não cadastrado ou indisponível: %s");
const QString SClienteNaoCadastrado = QStringLiteral("Cliente não cadastrado ou indisponível: %1");
// Feeds both the grid's pick list and the text check of the Tipo field, so the list offers exactly
// the types that the check is given.
const QStringList STiposDiferenca = {SDiferencaPrevidencia, SDiferencaDesconto, SDiferencaAcrescimo};

// Adapter that lets a screen open this registry through the interface alone, without including the
// form. The form pointer returned by ClassExibir is dropped here.
class TExibirContaReceber : public IExibirContaReceber {
public:
    void Exibir(const QString& Filtro, bool ALPRequisitada) override
    {
        TFCadContaReceber::ClassExibir(Filtro, ALPRequisitada);
    }
};

// The text of a difference's value read as money (a comma or a point before the cents).
Currency lerValor(const QString& Texto)
{
    QString t = Texto.trimmed();
    // A comma marks the text as having decimal commas: the points are removed as thousands
    // separators, then the comma becomes a point, so "1.234,56" turns into "1234.56". The removal
    // must come first, or the new decimal point would go too. Without a comma the text keeps its
    // point, so "1234.56" is parsed as it stands.
    if (t.contains(QLatin1Char(',')))
        t = t.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    const std::optional<Currency> v = Currency::parse(t);
    // The message quotes the text as it was typed, not the rewritten form that failed to parse.
    if (!v)
        RaiseError(QStringLiteral("'%1' não é um valor válido.").arg(Texto));
    return *v;
}

} // namespace cadContaReceber

TFCadContaReceber::TFCadContaReceber(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadContaReceber"));
    setWindowTitle(QStringLiteral("Contas à receber"));
    setMinimumSize(700, 480);
    // Shorthand for the rows made by LinhaLeitura. The descriptions that sit beside a code pass a
    // null caption and width 0.
    const auto leitura = [](const char* nome, const char* campo, const char* rotulo, int largura, bool aoLado) {
        return LinhaLeitura({.Name = nome, .Field = campo, .Caption = rotulo, .Width = largura, .Beside = aoLado});
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro e manutenção de contas à receber.", .Rows = {
            leitura("edtId", "Id", "Identificação", 10, false),
            {.Kind = ckEdit, .Name = "edtNumero", .Field = "Numero", .Caption = "Número", .Width = 15, .Beside = true},
            {.Kind = ckDatePicker, .Name = "edtDataLancamento", .Field = "DataLancamento", .Caption = "Lançamento",
             .Width = 12, .Beside = true},
            {.Kind = ckDatePicker, .Name = "edtDataVencimento", .Field = "DataVencimento", .Caption = "Vencimento",
             .Width = 12, .Beside = true},
            {.Kind = ckEdit, .Name = "edtValor", .Field = "Valor", .Caption = "Valor", .Width = 14, .Beside = true},
            leitura("edtAtivo", "Ativo", "Ativa?", 6, true),
            {.Kind = ckComboEdit, .Name = "edtTipoDocumento_Id", .Field = "Tipodocumento_Id", .Caption = "Tipo documento",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtTipoDocumento_IdButtonClick(); }},
            leitura("edtTipoDocumento_Descricao", "TipoDocumento_Descricao", nullptr, 0, true),
            {.Kind = ckComboEdit, .Name = "edtResponsavel_Codigo", .Field = "Responsavel_Codigo",
             .Caption = "Responsável", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtResponsavel_CodigoButtonClick(); }},
            leitura("edtResponsavel_Nome", "Responsavel_Nome", nullptr, 0, true),
            {.Kind = ckComboEdit, .Name = "edtCliente_Id", .Field = "Cliente_Id", .Caption = "Cliente", .Width = 8,
             .OnButtonClick = [this](QObject*) { edtCliente_IdButtonClick(); }},
            leitura("edtCliente_Nome", "Cliente_Nome", nullptr, 0, true),
            leitura("edtClassificacao_Descricao", "Classificacao_Descricao", "Classificação Cliente", 0, false),
            leitura("edtClassificacao_JurosMensal", "Classificacao_JurosMensal", "Juros mensal", 10, true),
            leitura("edtClassificacao_CarenciaDias", "Classificacao_CarenciaDias", "Carência (dias)", 10, true),
            {.Kind = ckEdit, .Name = "edtHistorico", .Field = "Historico", .Caption = "Histórico"},
            leitura("edtDataCaixa", "DataCaixa", "Data de caixa", 12, false),
            {.Kind = ckCheckBox, .Name = "chkDuvidoso", .Field = "Duvidoso", .Caption = "Título dúvidoso", .Beside = true},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    // Has to precede the page below, which takes dtsDiferencas as its source; until this call the
    // pointer is still null.
    dsDiferencas = CriarDetalhe("Diferencas", dtsDiferencas, QStringLiteral("ContaReceber_Id"));
    pagDiferencas = MontarPagina(
        this, {.Name = "pagDiferencas",
               .Title = "Diferenças",
               .Subtitle = "Acréscimos ou descontos aplicados ao título de contas à receber. Para desconto digite "
                           "valor negativo.",
               .Source = dtsDiferencas,
               .Rows = {{.Kind = ckNavigator,
                         .Name = "navDiferencas",
                         .Buttons = {nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh}},
                        {.Kind = ckGrid, .Name = "grdDiferencas", .Into = &grdDiferencas}}});

    // The lambda inside captures the member pointer by value, because the menu action calls it
    // long after this constructor and its locals are gone.
    const auto item = [this](const char* nome, const char* texto, void (TFCadContaReceber::*comando)()) {
        return AdicionarComandoMenu(nome, texto, [this, comando] { (this->*comando)(); });
    };
    mniDesativar = item("mniDesativar", "Desativar", &TFCadContaReceber::mniDesativarClick);
    mniEstornarRecebimento =
        item("mniEstornarRecebimento", "Estornar recebimento", &TFCadContaReceber::mniEstornarRecebimentoClick);
    // QMenu inserts the separator before the given action, so this line and the next one stay
    // ahead of mniSepAjuda.
    popMestre->insertSeparator(mniSepAjuda);
    mniAlterarLancamento =
        item("mniAlterarLancamento", "Alterar lançamento", &TFCadContaReceber::mniAlterarLancamentoClick);
    mniAlterarVencimento =
        item("mniAlterarVencimento", "Alterar vencimento", &TFCadContaReceber::mniAlterarVencimentoClick);
    mniAlterarDataCaixa =
        item("mniAlterarDataCaixa", "Alterar data de caixa", &TFCadContaReceber::mniAlterarDataCaixaClick);
    popMestre->insertSeparator(mniSepAjuda);
    // These two entries bypass the item helper because their method takes an argument: 'I' here
    // and 'E' in the next one.
    mniEnviarTituloZark = AdicionarComandoMenu("mniEnviarTituloZark", "Enviar título ao Zark",
                                               [this] { AtualizarContasReceberZARK(QLatin1Char('I')); });
    mniExcluirTituloZark = AdicionarComandoMenu("mniExcluirTituloZark", "Excluir título do Zark",
                                                [this] { AtualizarContasReceberZARK(QLatin1Char('E')); });
    // Without the right, the three date commands are both hidden and disabled. This is decided
    // once, at construction, so each click handler checks its permission again.
    const std::pair<QAction*, const char*> direitos[] = {{mniAlterarLancamento, "actAlterarLancamento"},
                                                         {mniAlterarVencimento, "actAlterarVencimento"},
                                                         {mniAlterarDataCaixa, "actAlterarDataCaixa"}};
    for (const auto& [a, acao] : direitos) {
        const bool pode = DM->ActionList.Permitido(acao);
        a->setVisible(pode);
        a->setEnabled(pode);
    }
    // Unlike the date commands, the reversal stays visible when it is not permitted and is only
    // disabled.
    mniEstornarRecebimento->setEnabled(DM->ActionList.Permitido("actEstornarRecebimento"));
}

// The order matters: the base builds its part first, the page links are registered next, and
// Preparar comes last because it opens dsMestre.
void TFCadContaReceber::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    // The differences carry paOpen and paClose as well, since Preparar opens only the master
    // dataset.
    FPageLinks->Add(pagDiferencas, {dsDiferencas}, {paOpen, paClose, paPost});
    Preparar();
}

// Describes the fields, then binds the events, then opens the master, so the handlers are already
// in place when the first record can be touched.
void TFCadContaReceber::Preparar()
{
    using namespace cadContaReceber;
    TFBaseAssDBMap::Preparar();
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory;
    // Kept in a local because ConstFilter receives a raw pointer into these bytes; a temporary
    // would be destroyed before Describe could read them. An empty sector filter is passed as
    // null, which means no constant restriction.
    const QByteArray setor = DM->FiltroSetor(QStringLiteral("ContaReceber.Seccionamento_Id_Responsavel")).toUtf8();
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "ContaReceber",
        .Joins = "LEFT JOIN Seccionamento Responsavel ON Responsavel.Id = ContaReceber.Seccionamento_Id_Responsavel"
                 " LEFT JOIN Pessoa Cliente ON Cliente.Id = ContaReceber.Pessoa_Id_Cliente"
                 " LEFT JOIN PessoaClassificacaoCliente ClassificacaoCliente"
                 "   ON ClassificacaoCliente.Id = Cliente.PessoaClassificacaoCliente_Id"
                 " LEFT JOIN TipoDocumento ON TipoDocumento.Id = ContaReceber.TipoDocumento_Id"
                 " LEFT JOIN Fatura ON Fatura.Id = ContaReceber.Fatura_Id",
        .ConstFilter = setor.isEmpty() ? nullptr : setor.constData(),
        .Filter = "ContaReceber.Id IS NULL", .Order = "ContaReceber.Numero"}, {
        {.FieldName = "Id", .Origin = "ContaReceber.Id", .DataType = ftInteger, .DisplayLabel = "Identificação",
         .Flags = ffKey | ffReadOnly},
        {.FieldName = "Numero", .Origin = "ContaReceber.Numero", .DataType = ftString, .Size = 30,
         .DisplayLabel = "Número", .Flags = editado},
        {.FieldName = "DataLancamento", .Origin = "ContaReceber.DataLancamento", .DataType = ftDate,
         .DisplayLabel = "Data lançamento", .DefaultValue = "{Date}", .Flags = editado | ffRequired},
        {.FieldName = "DataVencimento", .Origin = "ContaReceber.DataVencimento", .DataType = ftDate,
         .DisplayLabel = "Data vencimento", .Flags = editado | ffRequired},
        {.FieldName = "DataCaixa", .Origin = "ContaReceber.DataCaixa", .DataType = ftDate,
         .DisplayLabel = "Data de caixa", .Flags = ffReadOnly},
        {.FieldName = "Valor", .Origin = "ContaReceber.Valor", .DataType = ftCurrency, .DisplayFormat = "#,##0.00",
         .DisplayLabel = "Valor", .Flags = editado | ffRequired},
        {.FieldName = "Ativo", .Origin = "ContaReceber.Ativo", .DataType = ftInteger, .DefaultValue = 1,
         .Flags = ffInsert | ffModify,
         .OnGetText = [](Field& f, QString& t, bool) { t = f.AsInteger() != 0 ? QStringLiteral("Sim") : QStringLiteral("Não"); }},
        {.FieldName = "Tipodocumento_Id", .Origin = "ContaReceber.TipoDocumento_Id", .DataType = ftInteger,
         .DisplayLabel = "Tipo do documento", .Flags = editado | ffRequired,
         .OnSetText = [this](Field&, const QString& t) { TipoDocumentoSetText(t); }},
        {.FieldName = "TipoDocumento_Descricao", .Origin = "TipoDocumento.Descricao", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "Responsavel_Id", .Origin = "ContaReceber.Seccionamento_Id_Responsavel", .DataType = ftInteger,
         .DisplayLabel = "Seccionamento responsável", .Flags = editado | ffRequired},
        {.FieldName = "Responsavel_Codigo", .Origin = "Responsavel.Codigo", .DataType = ftString,
         .DisplayLabel = "Código do responsável", .DefaultValue = "{KySession.Seccionamento_Codigo}", .Flags = 0,
         .OnSetText = [this](Field&, const QString& t) {
             // The user types the section's code, but the title stores Responsavel_Id. The code
             // field has no insert or modify flag, so this look-up is what turns typed text into
             // the stored key.
             GetEvento().SeccionamentoSetText(*dsMestre, QStringLiteral("Responsavel_Id"),
                                              QStringLiteral("Responsavel_Codigo"), QStringLiteral("Responsavel_Nome"),
                                              t, true);
         }},
        {.FieldName = "Responsavel_Nome", .Origin = "Responsavel.Nome", .DataType = ftString,
         .DefaultValue = "{KySession.Seccionamento_Nome}", .Flags = ffReadOnly},
        {.FieldName = "Cliente_Id", .Origin = "ContaReceber.Pessoa_Id_Cliente", .DataType = ftInteger,
         .DisplayLabel = "Cliente", .Flags = editado | ffRequired,
         .OnSetText = [this](Field&, const QString& t) { ClienteSetText(t); }},
        {.FieldName = "Cliente_Nome", .Origin = "Cliente.Nome", .DataType = ftString, .Flags = ffReadOnly},
        {.FieldName = "Classificacao_Descricao", .Origin = "ClassificacaoCliente.Descricao", .DataType = ftString,
         .Flags = ffReadOnly},
        {.FieldName = "Classificacao_JurosMensal", .Origin = "ClassificacaoCliente.JurosMensal",
         .DataType = ftCurrency, .DisplayFormat = "#,##0%", .Flags = ffReadOnly},
        {.FieldName = "Classificacao_CarenciaDias", .Origin = "ClassificacaoCliente.CarenciaDias",
         .DataType = ftInteger, .Flags = ffReadOnly},
        {.FieldName = "Historico", .Origin = "ContaReceber.Historico", .DataType = ftString, .Size = 255,
         .DisplayLabel = "Histórico", .Flags = editado | ffRequired},
        {.FieldName = "Contrato_Id", .Origin = "ContaReceber.Contrato_Id", .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "ContaRecebimento_Id", .Origin = "ContaReceber.ContaRecebimento_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffModify | ffHide},
        {.FieldName = "ContaRecebimento_id_Origem", .Origin = "ContaReceber.ContaRecebimento_Id_Origem",
         .DataType = ftInteger, .Flags = ffInsert | ffModify | ffHide},
        {.FieldName = "Fatura_Id", .Origin = "ContaReceber.Fatura_Id", .DataType = ftInteger,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Fatura_Numero", .Origin = "Fatura.Numero", .DataType = ftString, .Flags = ffReadOnly | ffHide},
        {.FieldName = "Fatura_Status", .Origin = "Fatura.StatusFatura", .DataType = ftString,
         .Flags = ffReadOnly | ffHide},
        {.FieldName = "Duvidoso", .Origin = "ContaReceber.Duvidoso", .DataType = ftInteger, .DefaultValue = 0,
         .Flags = editado | ffRequired},
    });
    dsDiferencas->setIdField(QStringLiteral("Id"));
    dsDiferencas->Metadata().Describe({.TableName = "ContaReceberDiferenca", .Order = "ContaReceberDiferenca.Id"}, {
        {.FieldName = "Id", .Origin = "ContaReceberDiferenca.Id", .DataType = ftInteger,
         .Flags = ffKey | ffReadOnly | ffHide},
        {.FieldName = "ContaReceber_Id", .Origin = "ContaReceberDiferenca.ContaReceber_Id", .DataType = ftInteger,
         .Flags = ffInsert | ffReadOnly | ffHide | ffRequired | ffHistory},
        {.FieldName = "Tipo", .Origin = "ContaReceberDiferenca.Tipo", .DataType = ftString, .Size = 20,
         .DisplayLabel = "Tipo de diferença", .DisplayWidth = 20, .DefaultValue = "Previdência",
         .Flags = editado | ffRequired,
         .OnSetText = [](Field& f, const QString& t) { GetEvento().EnumSetText(f, t, STiposDiferenca); }},
        {.FieldName = "Valor", .Origin = "ContaReceberDiferenca.Valor", .DataType = ftCurrency,
         .DisplayFormat = "#,##0.00", .DisplayLabel = "Valor da diferença", .DisplayWidth = 15,
         .Flags = editado | ffRequired,
         .OnSetText = [this](Field& f, const QString& t) {
             // Blank text clears the field instead of going to lerValor. The row still cannot be
             // saved that way, because BeforePost refuses a null value.
             if (t.trimmed().isEmpty()) {
                 f.Clear();
                 return;
             }
             // Cut to cents; a value that is zero then is refused when the row is posted.
             const Currency v = Currency::fromRaw(lerValor(t).raw() / (Currency::Scale / 100) * (Currency::Scale / 100));
             // The type is read as it stands at this moment. If the user changes it after typing
             // the value, this handler does not run again for the value, and BeforePost applies
             // ValorDiferenca once more.
             const QString tipo = dsDiferencas->FieldByName(QStringLiteral("Tipo")).AsString();
             // Zero is stored without passing through ValorDiferenca, which leaves its refusal to
             // BeforePost.
             f.setAsCurrency(v == Currency() ? v : ValorDiferenca(tipo, v));
         }},
    });
    // clang-format on
    grdDiferencas->SetPickList(QStringLiteral("Tipo"), STiposDiferenca);

    // Guards: only hand-typed, unpaid titles change here; differences while the title is unpaid.
    FEventos.Ligar(dsMestre->BeforeEdit, [this](DataSet&) { VerificarTituloEditavel(DM->Connection, tituloAtual()); });
    // Both checks must raise before the DELETE at the end, because that statement already changes
    // the database while the title itself is still there.
    FEventos.Ligar(dsMestre->BeforeDelete, [this](DataSet& d) {
        const int id = tituloAtual();
        VerificarTituloEditavel(DM->Connection, id);
        // An active title has to be deactivated before it can be deleted.
        if (d.FieldByName(QStringLiteral("Ativo")).AsInteger() != 0)
            RaiseError(SMsgTituloAtivo);
        // The differences refer to the title by ContaReceber_Id, so they are removed before their
        // parent; otherwise they would be left pointing at a title that is gone.
        KyExecSQL(DM->Connection, QStringLiteral("DELETE FROM ContaReceberDiferenca WHERE ContaReceber_Id = :Id"),
                  {{"Id", id}});
    });
    // Iterates over the addresses of the events, so that Ligar binds to the dataset's own events
    // and not to copies. The id checked is the master's, since payment belongs to the title and
    // not to a difference.
    for (auto* evento : {&dsDiferencas->BeforeInsert, &dsDiferencas->BeforeEdit, &dsDiferencas->BeforeDelete})
        FEventos.Ligar(*evento, [this](DataSet&) { VerificarTituloSemPagamento(DM->Connection, tituloAtual()); });
    FEventos.Ligar(dsDiferencas->BeforePost, [this](DataSet& d) {
        Field& valor = d.FieldByName(QStringLiteral("Valor"));
        // The null test comes first, so AsCurrency is not read from an empty field. The integer
        // division cuts everything below a cent: with a scale of 10000, 0.0099 has raw 99, and 99
        // / 100 * 100 gives 0, so it is refused. A negative value is cut towards zero too, so
        // -0.0099 is refused as well.
        if (valor.IsNull()
            || Currency::fromRaw(valor.AsCurrency().raw() / (Currency::Scale / 100) * (Currency::Scale / 100))
                   == Currency()) {
            // The focus moves before the error is raised, because nothing after RaiseError runs.
            FocusFieldControl(&valor);
            RaiseError(QStringLiteral("Valor inválido no campo '%1'").arg(valor.DisplayName()));
        }
        // Applied again with the type the row has on saving, since the type may have changed after
        // the value was typed.
        valor.setAsCurrency(ValorDiferenca(d.FieldByName(QStringLiteral("Tipo")).AsString(), valor.AsCurrency()));
    });
    // A title typed without a number takes its own id once saved.
    FEventos.Ligar(dsMestre->BeforePost, [this](DataSet& d) {
        // A null number is replaced before saving because the UPDATE in AfterPost compares Numero
        // with "=", and in SQL a NULL never satisfies that comparison.
        if (d.FieldByName(QStringLiteral("Numero")).IsNull())
            dsMestre->ForceValue(QStringLiteral("Numero"), Variant(QStringLiteral("")));
    });
    FEventos.Ligar(dsMestre->AfterPost, [this](DataSet& d) {
        // This runs after edits as well as inserts; a title that already has a number is left
        // alone.
        if (!d.FieldByName(QStringLiteral("Numero")).AsString().trimmed().isEmpty())
            return;
        // The number can only be derived here, after the post, because a new title has no id
        // before it is saved.
        const int id = d.FieldByName(QStringLiteral("Id")).AsInteger();
        // A title saved as id 57 without a number gets the number "57". The condition on Numero
        // keeps the statement from overwriting a number that the row has received in the meantime.
        KyExecSQL(DM->Connection,
                  QStringLiteral("UPDATE ContaReceber SET Numero = CAST(Id AS CHAR) WHERE Id = :Id AND Numero = ''"),
                  {{"Id", id}});
        // The UPDATE went past the dataset, so without this the screen would keep showing the
        // title without its number.
        dsMestre->RefreshRecord();
    });
    // A new title's default section is looked up as a typed code.
    FEventos.Ligar(dsMestre->AfterInsert, [this](DataSet& d) {
        // The defaults fill only the section's code and name. Setting the code as text runs its
        // OnSetText, which looks up Responsavel_Id, a required field that has no default of its
        // own.
        const QString codigo = d.FieldByName(QStringLiteral("Responsavel_Codigo")).AsString();
        if (!codigo.isEmpty())
            d.FieldByName(QStringLiteral("Responsavel_Codigo")).setText(codigo);
    });
    // The filter described above asks for a null key, so no title is loaded until Filtrar or
    // ClassExibir supplies another filter.
    dsMestre->Open();
}

// Returns the id of the saved title on screen, or 0 when the dataset is closed or empty or a new
// title is being typed. A title under edit still returns its id. Callers pass the result on as it
// is, so 0 stands for "no saved title".
int TFCadContaReceber::tituloAtual()
{
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
}

// Called after a command has changed the title through the connection, which the dataset does not
// notice by itself.
void TFCadContaReceber::reler()
{
    dsMestre->RefreshRecord();
}

// Only active document types are accepted: the condition is added to the look-up as SQL text.
// ExecutarTituloSaldo also calls this, with the id turned into text.
void TFCadContaReceber::TipoDocumentoSetText(const QString& Text)
{
    GetEvento().TipoDocumentoSetText(
        *dsMestre, QStringLiteral("Tipodocumento_Id"), QStringLiteral("TipoDocumento_Descricao"), Text,
        QStringLiteral("TipoDocumento.Ativo = 1"), cadContaReceber::STipoDocumentoNaoCadastrado);
}

// Resolves a typed id to a client and fills the five client fields together, so the name and the
// classification always belong to the id shown. Serves typed text, the search button and
// ExecutarTituloSaldo alike.
void TFCadContaReceber::ClienteSetText(const QString& Text)
{
    DataSet& d = *dsMestre;
    // The order must match the columns of the SELECT below, because the values are copied by
    // position.
    const char* const campos[] = {"Cliente_Id", "Cliente_Nome", "Classificacao_Descricao", "Classificacao_JurosMensal",
                                  "Classificacao_CarenciaDias"};
    const QString texto = Text.trimmed();
    // Blank text clears all five fields; clearing the id alone would leave the former client's
    // name and interest terms on the screen.
    if (texto.isEmpty()) {
        for (const char* c : campos)
            dsMestre->ForceValue(QLatin1String(c), Variant::null());
        return;
    }
    bool ok = false;
    // Text that is not a whole number, such as "abc", leaves ok false, and the id is then bound as
    // null. No row equals null, so it ends in the same "not registered" error as an unknown id.
    const int id = texto.toInt(&ok);
    // Only persons marked as clients are found. The LEFT JOIN keeps a client without a
    // classification, whose last three fields then come back null.
    const auto q = KyOpenQuery(DM->Connection,
                               QStringLiteral("SELECT Pessoa.Id, Pessoa.Nome, Classe.Descricao, Classe.JurosMensal,"
                                              " Classe.CarenciaDias FROM Pessoa LEFT JOIN PessoaClassificacaoCliente"
                                              " Classe ON Classe.Id = Pessoa.PessoaClassificacaoCliente_Id"
                                              " WHERE Pessoa.Id = :Id AND Pessoa.eCliente = 1"),
                               {{"Id", ok ? Variant(id) : Variant::null()}});
    if (q->IsEmpty())
        RaiseError(cadContaReceber::SClienteNaoCadastrado.arg(texto));
    // The bound equals the length of campos and the number of selected columns; adding a field
    // means changing all three.
    for (int i = 0; i < 5; ++i)
        dsMestre->ForceValue(QLatin1String(campos[i]), q->FieldAt(i).Value());
    (void)d;
}

void TFCadContaReceber::edtTipoDocumento_IdButtonClick()
{
    TTipoDocumento t;
    // A cancelled search returns before EnsureEditing, so it does not put the record into edit
    // mode.
    if (!GetBusca().TipoDocumento(t, false))
        return;
    dsMestre->EnsureEditing();
    // The id and the description come from the search result, so the typed-text look-up is not
    // run. Both must be set, or the description would still show the former type.
    dsMestre->ForceValue(QStringLiteral("Tipodocumento_Id"), Variant(t.Id));
    dsMestre->ForceValue(QStringLiteral("TipoDocumento_Descricao"), Variant(t.Descricao));
}

void TFCadContaReceber::edtResponsavel_CodigoButtonClick()
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, true))
        return;
    dsMestre->EnsureEditing();
    // The stored key, the code and the name are written together, since only the first is saved
    // and the other two are what the user sees.
    dsMestre->ForceValue(QStringLiteral("Responsavel_Id"), Variant(s.Id));
    dsMestre->ForceValue(QStringLiteral("Responsavel_Codigo"), Variant(s.Codigo));
    dsMestre->ForceValue(QStringLiteral("Responsavel_Nome"), Variant(s.Nome));
}

void TFCadContaReceber::edtCliente_IdButtonClick()
{
    TCliente c;
    if (!GetBusca().Cliente(c, true))
        return;
    dsMestre->EnsureEditing();
    // Takes only the id from the search and runs the typed-id look-up, which also loads the
    // classification, interest and grace days.
    ClienteSetText(QString::number(c.Id));
}

void TFCadContaReceber::navMestreLocalizarClick()
{
    TContaReceber c;
    // Replaces the master's filter with the chosen title alone; a cancelled search keeps the
    // current one.
    if (GetBusca().ContaReceber(c))
        Filtrar(dsMestre, QStringLiteral("ContaReceber.id = ") + QString::number(c.Id));
}

// Refuses early, on the values loaded on the screen, so that the user is not asked to confirm
// something already known to be impossible.
void TFCadContaReceber::mniDesativarClick()
{
    VerificarRegistro();
    const int id = tituloAtual();
    if (dsMestre->FieldByName(QStringLiteral("Ativo")).AsInteger() == 0)
        RaiseError(SMsgTituloInativo);
    if (dsMestre->FieldByName(QStringLiteral("Tipodocumento_Id")).AsInteger() == kTipoDocumentoBoleto)
        RaiseError(SMsgTituloBoleto);
    // "No" is the default button, here and in the other confirmations, so a stray Enter changes
    // nothing.
    if (MessageDlgDef(QStringLiteral("Confirma desativar título?"), mtConfirmation, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    // The checks are made again under the title's lock in the deactivation's transaction.
    DesativarTitulo(DM->Connection, id);
    reler();
}

void TFCadContaReceber::mniEstornarRecebimentoClick()
{
    // Repeats the check made when the menu was built, as the enabled state of the action was fixed
    // at that time.
    DM->ActionList.VerificarPermissao("actEstornarRecebimento");
    VerificarRegistro();
    const int id = tituloAtual();
    if (dsMestre->FieldByName(QStringLiteral("Tipodocumento_Id")).AsInteger() == kTipoDocumentoBoleto)
        RaiseError(SMsgTituloBoleto);
    if (MessageDlgDef(QStringLiteral("Deseja realizar o estorno do recebimento deste título agora?"), mtWarning,
                      {mbYes, mbNo}, mbNo)
        != mrYes)
        return;
    {
        // The inner block limits the life of the wait dialog: it is destroyed as soon as the
        // reversal returns or raises, before the record is read again.
        TKyWaitDlg espera;
        espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
        EstornarRecebimento(DM->Connection, id);
    }
    reler();
}

// Shared by the entry-date and due-date commands; Vencimento picks the field read, the texts shown
// and the TDataTitulo value sent. It makes no permission check, so each caller must do that first.
void TFCadContaReceber::alterarData(bool Vencimento)
{
    VerificarRegistro();
    const int id = tituloAtual();
    // A filled ContaRecebimento_Id is what marks a title as paid, and a paid title keeps both
    // dates.
    if (!dsMestre->FieldByName(QStringLiteral("ContaRecebimento_Id")).IsNull())
        RaiseError(SMsgTituloPago);
    if (dsMestre->FieldByName(QStringLiteral("Tipodocumento_Id")).AsInteger() == kTipoDocumentoBoleto)
        RaiseError(SMsgTituloBoleto);
    // The dialog opens on the current date and writes the chosen one back into this variable,
    // which is then sent to AlterarDataTitulo.
    TDateTime data =
        dsMestre->FieldByName(Vencimento ? QStringLiteral("DataVencimento") : QStringLiteral("DataLancamento"))
            .AsDateTime();
    if (!TKyDateDlg::ClassExecute(Vencimento ? QStringLiteral("Data de vencimento")
                                             : QStringLiteral("Data de lançamento"),
                                  QStringLiteral("Data:"), data))
        return;
    if (MessageDlgDef(Vencimento ? QStringLiteral("Confirmar a alteração da data de vencimento?")
                                 : QStringLiteral("Confirmar a alteração da data de lançamento?"),
                      mtConfirmation, {mbYes, mbNo}, mbNo)
        != mrYes)
        return;
    AlterarDataTitulo(DM->Connection, id, Vencimento ? TDataTitulo::Vencimento : TDataTitulo::Lancamento,
                      data.toQDate());
    reler();
}

void TFCadContaReceber::mniAlterarLancamentoClick()
{
    // Must stay ahead of alterarData, which relies on its caller for the permission.
    DM->ActionList.VerificarPermissao("actAlterarLancamento");
    alterarData(false);
}

void TFCadContaReceber::mniAlterarVencimentoClick()
{
    DM->ActionList.VerificarPermissao("actAlterarVencimento");
    alterarData(true);
}

void TFCadContaReceber::mniAlterarDataCaixaClick()
{
    DM->ActionList.VerificarPermissao("actAlterarDataCaixa");
    VerificarRegistro();
    const int id = tituloAtual();
    // The reverse of the test in alterarData: the cash date can only be changed once the title has
    // a receipt.
    if (dsMestre->FieldByName(QStringLiteral("ContaRecebimento_Id")).IsNull())
        RaiseError(SMsgTituloSemPagamento);
    TDateTime data = dsMestre->FieldByName(QStringLiteral("DataCaixa")).AsDateTime();
    if (!TKyDateDlg::ClassExecute(QStringLiteral("Data de caixa"), QStringLiteral("Data:"), data))
        return;
    if (MessageDlgDef(QStringLiteral("Confirma a alteração da data de caixa?"), mtConfirmation, {mbYes, mbNo}, mbNo)
        != mrYes)
        return;
    // The session's user id goes along with the new date, unlike in the other two date changes.
    AlterarDataCaixa(DM->Connection, id, data.toQDate(), GetSession().GetAsInteger(QStringLiteral("Usuario_Id")));
    reler();
}

void TFCadContaReceber::AtualizarContasReceberZARK(QChar Operacao)
{
    // The test on Ativo below applies to 'I' and 'E' alike: an inactive title ends the command
    // without a message.
    VerificarRegistro();
    // Only an active title goes; the failures are listed, nothing is told as success.
    if (dsMestre->FieldByName(QStringLiteral("Ativo")).AsInteger() == 0)
        return;
    // The function takes a list of titles; here the list holds just the one on the screen.
    RepassarTitulosComEspera(Operacao, {tituloAtual()});
    reler();
}

TFCadContaReceber* TFCadContaReceber::ClassExibir(const QString& Filtro, bool ALPRequisitada)
{
    TFCadContaReceber* f = TFBaseAssDB::ClassExibir<TFCadContaReceber>(Filtro);
    // Set only after the base call returns, so code that runs while the form is created or
    // filtered still sees the earlier value.
    f->FALPRequisitada = ALPRequisitada;
    return f;
}

// The form is created, reduced to "&OK" and "&Cancel", filled from Saldo and shown. The unique_ptr
// owns it and destroys it on return, whatever the user chose.
bool TFCadContaReceber::ExecutarTituloSaldo(const TTituloSaldo& Saldo)
{
    using K = TKyJvWizardButtonKind;
    std::unique_ptr<TFCadContaReceber> f(CreateForm<TFCadContaReceber>());
    f->resize(f->width(), 410);
    // Without the navigator the user cannot leave the new title for another record.
    f->navMestre->setVisible(false);
    f->navMestre->setEnabled(false);
    f->pagMestre->setVisibleButtons({K::Finish, K::Cancel});
    f->pagMestre->setEnabledButtons({K::Finish, K::Cancel});
    f->Assistente->button(K::Finish)->setText(QStringLiteral("&OK"));
    f->Assistente->button(K::Cancel)->setText(QStringLiteral("&Cancel"));
    TKyZDataSet& m = *f->dsMestre;
    // Append fires AfterInsert, which looks up the session's default section; the values below are
    // set afterwards so that they prevail.
    m.Append();
    m.ForceValue(QStringLiteral("Valor"), Variant(Saldo.Valor));
    m.ForceValue(QStringLiteral("DataLancamento"), Variant(TDateTime::today()));
    m.ForceValue(QStringLiteral("DataVencimento"), Variant(TDateTime::fromQDate(Saldo.DataVencimento)));
    m.ForceValue(QStringLiteral("Historico"), Variant(SHistoricoAcerto));
    // Records the receipt the balance came from. It is a different field from ContaRecebimento_Id,
    // so the new title still counts as unpaid.
    m.ForceValue(QStringLiteral("ContaRecebimento_id_Origem"), Variant(Saldo.Recebimento_Id));
    // Zero or less keeps the section chosen by AfterInsert.
    if (Saldo.Seccionamento_Id_Responsavel > 0)
        m.ForceValue(QStringLiteral("Responsavel_Id"), Variant(Saldo.Seccionamento_Id_Responsavel));
    f->ClienteSetText(QString::number(Saldo.Pessoa_Id_Cliente));
    // Without a type the field stays empty, and as it is required the user has to choose one
    // before saving.
    if (Saldo.TipoDocumento_Id > 0)
        f->TipoDocumentoSetText(QString::number(Saldo.TipoDocumento_Id));
    // Locked only after the values are in place. The due date is left open to change.
    for (const char* c : {"Valor", "DataLancamento"})
        m.FieldByName(QLatin1String(c)).setReadOnly(true);
    // A plain pointer for the lambdas, which cannot copy the unique_ptr. It stays valid because
    // the form lives until ShowModal has returned.
    TFCadContaReceber* form = f.get();
    f->Assistente->onFinishButtonClick = [form] {
        // Skips the post when the title has already been saved and is no longer being inserted. If
        // Post raises, the modal result is not set, so the dialog does not report success.
        if (form->dsMestre->State() == TDataSetState::dsInsert)
            form->dsMestre->Post();
        form->setModalResult(mrOk);
    };
    // Cancel discards the title without asking to save it.
    f->Assistente->onCancelButtonClick = [form] {
        form->dsMestre->Cancel();
        form->setModalResult(mrCancel);
    };
    return f->ShowModal() == mrOk;
}

TFCadContaReceber* ExibirCadContaReceber()
{
    return ShowForm<TFCadContaReceber>(nullptr);
}

// Hands over the adapter instance; this has to run before another screen asks for
// IExibirContaReceber.
void RegistrarCadContaReceber()
{
    TServico<IExibirContaReceber>::Registrar(std::make_unique<cadContaReceber::TExibirContaReceber>());
}
