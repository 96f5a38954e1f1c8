/*
 * Maintains payment-term settings per company: day counts for cash, credit and debit within a
 * range of dates. FormCreate calls Preparar, which describes the fields the constructor's controls
 * refer to by name, hooks the dataset events and opens dsMestre. A setting moves between two
 * states: mniConfirmarClick takes a pending one to confirmed, and mniVoltarPendenteClick takes it
 * back. Edits and deletes go through VerificarAlterar, which applies the pending check to the
 * stored row. Both state changes ask a question, then a password, work by connection and id, and
 * read the record again whether they succeed or fail.
 */
#include "uCadKycardVencimento.h"

#include "KyDBCtrls.h"
#include "KyMessages.h"
#include "KyWaitDlg.h"
#include "KyZDataSet.h"
#include "Kycard.h"
#include "uBusca.h"
#include "uConfSenhaDlg.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

#include <QAction>
#include <QColor>
#include <QFont>

// Each .Field has to match a .FieldName described in Preparar. The three day boxes accept two
// characters, so the largest count that can be typed is 99.
TFCadKycardVencimento::TFCadKycardVencimento(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FCadKycardVencimento"));
    setWindowTitle(QStringLiteral("Configurações de vencimentos junto a Kycard"));
    resize(720, 440);
    // Taken once when the form is built and used by the new-record handler in Preparar, so it is
    // the time the form was opened, not the time of the insert.
    FAbertura = TDateTime::now();
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Principal",
        .Subtitle = "Cadastro e manuteção de configurações de vencimentos junto a Kycard.", .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false, .Into = &edtId},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .Beside = true,
             .CharCase = ecUpperCase, .Into = &edtDescricao},
            {.Kind = ckEdit, .Name = "edtConfirmado", .Field = "Confirmado", .Caption = "Confirmado?", .Width = 8,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtConfirmado},
            {.Kind = ckComboEdit, .Name = "edtEmpresa_Codigo", .Field = "Empresa_Codigo", .Caption = "Empresa",
             .Width = 8, .OnButtonClick = [this](QObject*) { edtEmpresa_CodigoButtonClick(); }, .StrZero = 5,
             .Into = &edtEmpresa_Codigo},
            {.Kind = ckEdit, .Name = "edtEmpresa_NomeUsual", .Field = "Empresa_NomeUsual", .Caption = "Nome da empresa",
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtEmpresa_NomeUsual},
            {.Kind = ckEdit, .Name = "edtDataHoraRegistro", .Field = "DataHoraRegistro",
             .Caption = "Data e hora de registro", .Width = 18, .ReadOnly = true, .TabStop = false,
             .Into = &edtDataHoraRegistro},
            {.Kind = ckEdit, .Name = "edtUsuario_Id", .Field = "Usuario_Id", .Caption = "Usuário", .Width = 6,
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtUsuario_Id},
            {.Kind = ckEdit, .Name = "edtUsuario_Nome", .Field = "Usuario_Nome", .Caption = "Nome do usuário",
             .Beside = true, .ReadOnly = true, .TabStop = false, .Into = &edtUsuario_Nome},
            {.Kind = ckGroup, .Name = "grpQuantidadeDias", .Caption = "  Quantidade de dias para o vencimento  ",
             .Rows = {
                {.Kind = ckEdit, .Name = "edtQtdDiasDinheiro", .Field = "QtdDiasDinheiro", .Caption = "Dinheiro",
                 .Width = 6, .MaxLength = 2, .Into = &edtQtdDiasDinheiro},
                {.Kind = ckEdit, .Name = "edtQtdDiasCartaoCredito", .Field = "QtdDiasCartaoCredito",
                 .Caption = "Cartão de crédito", .Width = 6, .Beside = true, .MaxLength = 2,
                 .Into = &edtQtdDiasCartaoCredito},
                {.Kind = ckEdit, .Name = "edtQtdDiasCartaoDebito", .Field = "QtdDiasCartaoDebito",
                 .Caption = "Cartão de débito", .Width = 6, .Beside = true, .MaxLength = 2,
                 .Into = &edtQtdDiasCartaoDebito},
            }},
            {.Kind = ckGroup, .Name = "grpVigencia", .Caption = "  Vigência  ", .Rows = {
                {.Kind = ckEdit, .Name = "edtDataVigenciaInicial", .Field = "DataVigenciaInicial",
                 .Caption = "Data inicial", .Width = 12, .Into = &edtDataVigenciaInicial},
                {.Kind = ckEdit, .Name = "edtDataVigenciaFinal", .Field = "DataVigenciaFinal", .Caption = "Data final",
                 .Width = 12, .Beside = true, .Into = &edtDataVigenciaFinal},
            }},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
    mniConfirmar = AdicionarComandoMenu(
        "mniConfirmar", "Confirmar", [this] { mniConfirmarClick(); }, QKeySequence(Qt::Key_F9));
    // Has no shortcut, unlike the confirmation on F9, so reopening a confirmed setting takes a
    // deliberate choice of the command.
    mniVoltarPendente =
        AdicionarComandoMenu("mniVoltarPendente", "Voltar pendente", [this] { mniVoltarPendenteClick(); });
}

void TFCadKycardVencimento::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    // Links the page to dsMestre while the dataset is still unopened; Preparar opens it as its
    // last step.
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    Preparar();
}

void TFCadKycardVencimento::Preparar()
{
    TFBaseAssDBMap::Preparar();
    // The field callbacks below keep a reference or pointer to this object, so it must live as
    // long as the fields of dsMestre do.
    TEvento& evento = GetEvento();
    // Used directly by Usuario_Id, Descricao and Empresa_Id, and through the two helpers below by
    // the day counts and validity dates. A flag changed here reaches all eight fields.
    const TKyMetaFieldFlags editado = ffInsert | ffModify | ffHistory | ffRequired;
    // Builds the definition of one day count; the three differ only in name, origin and label. New
    // records start at 0 days, so a count left untouched is stored as 0 rather than null.
    const auto dias = [editado](const char* campo, const char* origem, const char* rotulo) {
        return TKyMetaFieldDef{.FieldName = campo,
                               .Origin = origem,
                               .DataType = ftInteger,
                               .DisplayLabel = rotulo,
                               .DefaultValue = 0,
                               .Flags = editado};
    };
    // Builds one validity date. There is no default, and the field is required, so the user has to
    // supply both ends of the range. Typed text goes through TEvento::DataSetText.
    const auto data = [editado, &evento](const char* campo, const char* origem, const char* rotulo) {
        return TKyMetaFieldDef{.FieldName = campo,
                               .Origin = origem,
                               .DataType = ftDate,
                               .DisplayLabel = rotulo,
                               .Flags = editado,
                               .OnSetText = std::bind_front(&TEvento::DataSetText, &evento)};
    };
    // The company is stored as KycardVencimento.Pessoa_Id but appears here as Empresa_Id. Its
    // names come from Pessoa and its code from PessoaEmpresa. The joins are LEFT JOINs, so a
    // setting is still listed when one of those rows is absent.
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe({.TableName = "KycardVencimento",
        .Joins = "LEFT JOIN Pessoa ON Pessoa.Id = KycardVencimento.Pessoa_Id LEFT JOIN PessoaEmpresa ON"
                 " PessoaEmpresa.Pessoa_Id = Pessoa.Id LEFT JOIN Usuarios ON Usuarios.IdUser = KycardVencimento.Usuario_Id",
        .Filter = "KycardVencimento.Id IS NULL", .Order = "KycardVencimento.Id"}, {
        {.FieldName = "Id", .Origin = "KycardVencimento.Id", .DataType = ftInteger, .DisplayLabel = "Ident.",
         .DisplayWidth = 5, .Flags = ffKey | ffReadOnly},
        {.FieldName = "DataHoraRegistro", .Origin = "KycardVencimento.DataHoraRegistro", .DataType = ftDateTime,
         .DisplayLabel = "Data e hora de registro", .Flags = ffInsert | ffReadOnly | ffRequired},
        {.FieldName = "Usuario_Id", .Origin = "KycardVencimento.Usuario_Id", .DataType = ftInteger,
         .DisplayLabel = "Usuário", .DefaultValue = "{KySession.Usuario_Id}", .Flags = editado},
        {.FieldName = "Usuario_Nome", .Origin = "Usuarios.Nome", .DataType = ftString, .Size = 100,
         .DefaultValue = "{KySession.Usuario_Nome}", .Flags = ffReadOnly},
        {.FieldName = "Descricao", .Origin = "KycardVencimento.Descricao", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Descrição", .Flags = editado},
        {.FieldName = "Confirmado", .Origin = "KycardVencimento.Confirmado", .DataType = ftInteger,
         .Alignment = faRight, .DisplayLabel = "Confirmado?", .DefaultValue = 0,
         .Flags = ffInsert | ffModify | ffReadOnly | ffHistory,
         .OnGetText = std::bind_front(&TEvento::BooleanGetText, &evento),
         .OnSetText = std::bind_front(&TEvento::BooleanSetText, &evento)},
        {.FieldName = "Empresa_Id", .Origin = "KycardVencimento.Pessoa_Id", .DataType = ftInteger,
         .DisplayLabel = "Id da empresa", .Flags = editado},
        {.FieldName = "Empresa_Codigo", .Origin = "PessoaEmpresa.Codigo", .DataType = ftString, .Size = 10,
         .Alignment = faCenter, .DisplayLabel = "Código da empresa", .Flags = ffRequired,
         .OnSetText = [this, &evento](Field&, const QString& t) {
             // Typing a code names the same four fields that edtEmpresa_CodigoButtonClick fills.
             // Empresa_Nome has no control on the page, yet it belongs to the set and has to stay
             // in step with the others.
             evento.EmpresaSetText(*dsMestre, QStringLiteral("Empresa_Id"), QStringLiteral("Empresa_Codigo"),
                                   QStringLiteral("Empresa_Nome"), QStringLiteral("Empresa_NomeUsual"), t);
         }},
        {.FieldName = "Empresa_Nome", .Origin = "Pessoa.Nome", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Nome da empresa", .Flags = ffReadOnly},
        {.FieldName = "Empresa_NomeUsual", .Origin = "Pessoa.NomeUsual", .DataType = ftString, .Size = 100,
         .DisplayLabel = "Nome da empresa", .Flags = ffReadOnly},
        dias("QtdDiasDinheiro", "KycardVencimento.QtdDiasDinheiro", "Qtd. dias em dinheiro"),
        dias("QtdDiasCartaoCredito", "KycardVencimento.QtdDiasCartaoCredito", "Qtd. dias em cartão de crédito"),
        dias("QtdDiasCartaoDebito", "KycardVencimento.QtdDiasCartaoDebito", "Qtd. dias em cartão de débito"),
        data("DataVigenciaInicial", "KycardVencimento.DataVigenciaInicial", "Data inicial"),
        data("DataVigenciaFinal", "KycardVencimento.DataVigenciaFinal", "Data final"),
    });
    // clang-format on
    FEventosVencimento.Ligar(dsMestre->OnNewRecord, [this](DataSet&) {
        // DataHoraRegistro carries ffInsert but not ffModify: its value belongs to the insert, and
        // later edits leave it alone.
        dsMestre->ForceValue(QStringLiteral("DataHoraRegistro"), Variant(FAbertura));
    });
    // The check runs before edit state begins, so its exception keeps the record in browse state.
    FEventosVencimento.Ligar(dsMestre->BeforeEdit, [this](DataSet&) { VerificarAlterar(); });
    FEventosVencimento.Ligar(dsMestre->BeforeDelete, [this](DataSet&) {
        // Needed because VerificarAlterar accepts id 0 silently; without this test a delete with
        // no stored record would get past the handler.
        if (Atual() == 0)
            RaiseError(SMsgKycardNenhumRegistro);
        VerificarAlterar();
    });
    // The starting filter wants a null key, which no stored row has, so the form opens empty and
    // waits for a search or an insert.
    dsMestre->Open();
}

int TFCadKycardVencimento::Atual() const
{
    // The order matters: a closed dataset must not be asked whether it is empty. An insert gives 0
    // because its row does not exist yet; browsing or editing setting 7 gives 7.
    if (!dsMestre->Active() || dsMestre->IsEmpty() || dsMestre->State() == TDataSetState::dsInsert)
        return 0;
    return dsMestre->FieldByName(QStringLiteral("Id")).AsInteger();
}

void TFCadKycardVencimento::VerificarAlterar()
{
    // A record not yet stored has no state to check, so 0 passes. For a stored one the table is
    // consulted by id, which also catches a confirmation made elsewhere since the record was
    // loaded.
    if (const int id = Atual())
        VerificarPendenteKycard(*dsMestre->Connection(), "KycardVencimento", id);
}

void TFCadKycardVencimento::navMestreLocalizarClick()
{
    TKycardVencimento v;
    // Only a completed search changes the filter; picking setting 7 gives "KycardVencimento.Id =
    // 7".
    if (GetBusca().KycardVencimento(v))
        Filtrar(dsMestre, QStringLiteral("KycardVencimento.Id = ") + QString::number(v.Id));
}

void TFCadKycardVencimento::edtEmpresa_CodigoButtonClick()
{
    TEmpresa e;
    if (!GetBusca().Empresa(e, false))
        return;
    // Writes key, code and both names in one go, so the company shown is the company whose id will
    // be saved.
    PreencherDaBusca(*dsMestre, {{"Empresa_Id", Variant(e.Id)},
                                 {"Empresa_Codigo", Variant(e.Codigo)},
                                 {"Empresa_Nome", Variant(e.Nome)},
                                 {"Empresa_NomeUsual", Variant(e.NomeUsual)}});
}

void TFCadKycardVencimento::mniConfirmarClick()
{
    // Saving comes first for two reasons: the confirmation reads the stored row, not the values on
    // screen, and Atual would return 0 for an unsaved insert.
    VerificarSalvar();
    SqlConnection& c = *dsMestre->Connection();
    const int id = Atual();
    // Called directly, not through VerificarAlterar, so the id is passed on even when it is 0. It
    // precedes the dialogs, so an already confirmed setting is turned away before the user answers
    // anything.
    VerificarPendenteKycard(c, "KycardVencimento", id);
    if (MessageDlgDef(SPerguntaConfirmarVencimento, mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    // A cancelled password leaves the setting saved but still pending.
    if (!ExecutarConfSenhaDlg())
        return;
    try {
        ConfirmarKycardVencimento(c, id);
    } catch (...) {
        // Brings the screen back in line with the table before the exception continues to the
        // caller.
        dsMestre->RefreshRecord();
        throw;
    }
    // The confirmation does not touch dsMestre, so without this the form would go on showing the
    // setting as pending.
    dsMestre->RefreshRecord();
}

void TFCadKycardVencimento::mniVoltarPendenteClick()
{
    SqlConnection& c = *dsMestre->Connection();
    const int id = Atual();
    // The reverse of the test in mniConfirmarClick: only a confirmed setting can be reopened. The
    // flag is asked for through the connection by id instead of being taken from the field on
    // screen, which may be out of date.
    if (ConfirmadoKycard(c, "KycardVencimento", id) == 0)
        RaiseError(SMsgKycardNaoConfirmado);
    if (MessageDlgDef(QStringLiteral("Voltar este registro pendente?"), mtWarning, {mbYes, mbNo}, mbNo) != mrYes)
        return;
    if (!ExecutarConfSenhaDlg())
        return;
    // Created after both dialogs so that the wait window does not compete with them for the user's
    // attention.
    TKyWaitDlg espera;
    QFont fonte(QStringLiteral("Tahoma"), 9);
    fonte.setBold(true);
    espera.setFont(fonte);
    // Form may return null, in which case only the colour is skipped. The palette is copied,
    // changed and set back because a widget's own palette cannot be altered in place.
    if (QWidget* janela = espera.Form()) {
        QPalette p = janela->palette();
        p.setColor(QPalette::WindowText, QColor(0, 128, 128));
        janela->setPalette(p);
    }
    espera.Show(QStringLiteral("Aguarde enquanto o sistema processa os dados..."));
    // A failure is rolled back and shown; the record read again still shows confirmed.
    try {
        VoltarPendenteKycardVencimento(c, id);
    } catch (...) {
        // The wait window is closed before the exception leaves, so it is not left over the form
        // while the error is shown.
        espera.Close();
        dsMestre->RefreshRecord();
        throw;
    }
    // Closed explicitly, because espera would otherwise last until the end of the method and stay
    // up during the refresh below.
    espera.Close();
    dsMestre->RefreshRecord();
}

TFCadKycardVencimento* ExibirCadKycardVencimento()
{
    return ShowForm<TFCadKycardVencimento>(nullptr);
}
