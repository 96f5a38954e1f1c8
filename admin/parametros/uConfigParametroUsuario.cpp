/*
 * Lets a user change the value of one released parameter at a time, through an editor chosen by
 * the parameter's type. The form opens empty, and the locate button picks the parameter.
 * ConfigurarEditorValor carries the field's value into the editor, and GravarValorEditor carries
 * each change back to the dataset. These editors are not bound to the field, so m_configurando
 * keeps the first direction from setting off the second. The value is checked against its type
 * before the post.
 */
#include "uConfigParametroUsuario.h"

#include "KyMask.h"
#include "KyStrUtils.h"
#include "ParametroValor.h"
#include "uBusca.h"
#include "uCadParametro.h"
#include "uLayoutPagina.h"
#include "uPaginaSecoesParametro.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScopedValueRollback>

TFConfigParametroUsuario::TFConfigParametroUsuario(QWidget* AOwner) : TFBaseAssDBMap(AOwner)
{
    setObjectName(QStringLiteral("FConfigParametroUsuario"));
    setWindowTitle(QStringLiteral("Configurações de parâmetros ( Usuário )"));
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Parâmetros",
        .Subtitle = "Cadastro e manutenção de parâmetros do sistema.",
        .Rows = {
            {.Kind = ckEdit, .Name = "edtId", .Field = "Id", .Caption = "Ident.", .Width = 8, .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtNome", .Field = "Nome", .Caption = "Parâmetro", .ReadOnly = true,
             .TabStop = false},
            {.Kind = ckEdit, .Name = "edtParametroClassificacao_Id", .Field = "ParametroClassificacao_Id",
             .Caption = "Classificação", .Width = 8, .ReadOnly = true, .TabStop = false,
             .Into = &edtParametroClassificacao_Id},
            {.Kind = ckEdit, .Name = "edtClassificacao_Descricao", .Field = "Classificacao_Descricao", .Beside = true,
             .ReadOnly = true, .TabStop = false},
            {.Kind = ckEdit, .Name = "edtDescricao", .Field = "Descricao", .Caption = "Descrição", .ReadOnly = true,
             .TabStop = false},
            // The three value editors; one shows at a time.
            {.Kind = ckEdit, .Name = "edtValor", .Caption = "Valor", .Width = 60,
             .OnChange = [this](QObject*) { GravarValorEditor(); },
             .OnKeyPress = [this](QChar& ch) { return FiltrarTeclaValor(ch); }, .Into = &edtValor},
            {.Kind = ckMaskEdit, .Name = "medValor", .Caption = "Valor", .Width = 60, .Beside = true,
             .OnChange = [this](QObject*) { GravarValorEditor(); }, .Into = &medValor},
            {.Kind = ckComboBox, .Name = "cbxValor", .Caption = "Valor", .Width = 60, .Beside = true,
             .Items = {"Sim", "Não"}, .Style = csDropDownList, .Into = &cbxValor},
        }});
    // clang-format on
    edtParametroClassificacao_Id->setEnabled(false);
    // No parameter is loaded yet, so all three start hidden; ConfigurarEditorValor later shows the
    // one that fits.
    for (QWidget* w : std::initializer_list<QWidget*>{edtValor, medValor, cbxValor})
        w->hide();
    // Any change of the choice, the user's or the editor's set-up, writes the value back.
    connect(cbxValor->ComboBox(), &QComboBox::currentIndexChanged, this, [this] { GravarValorEditor(); });

    // The form works on the single parameter found by the search, so moving between records,
    // inserting and deleting are not offered. Editing starts by itself when the value changes.
    for (TKywwNavButton* b : {navMestrePrimeiro, navMestreAnterior, navMestreProximo, navMestreUltimo, navMestreNovo,
                              navMestreAlterar, navMestreExcluir, navMestreAtualizar})
        b->setVisible(false);
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };

    Secoes = new TPaginaSecoesParametro(this, "Lista de seccionamentos que compoem o parâmetro selecionado.");
}

void TFConfigParametroUsuario::FormCreate()
{
    TFBaseAssDBMap::FormCreate();
    FPageLinks->Add(pagMestre, {dsMestre}, {paPost});
    FPageLinks->Add(Secoes->pagSeccionamentos, {Secoes->dsSeccionamentos}, {paOpen, paClose, paPost});
    Preparar();
}

// The starting filter asks for a null primary key, which no row has, so the form opens without a
// parameter. Of the fields described here, Valor alone can be modified.
void TFConfigParametroUsuario::Preparar()
{
    TFBaseAssDBMap::Preparar();
    dsMestre->setIdField(QStringLiteral("Id"));
    // clang-format off
    dsMestre->Metadata().Describe(
        {.TableName = "Parametro",
         .Joins = " LEFT JOIN ParametroClassificacao ON ParametroClassificacao.Id = Parametro.ParametroClassificacao_Id "
                  " LEFT JOIN ParametroTipo ON ParametroTipo.Id = Parametro.ParametroTipo_Id ",
         .Filter = " ((Parametro.DisponivelUsuario = 1) and (ParametroClassificacao.DisponivelUsuario = 1)) AND "
                   "Parametro.Id IS NULL ",
         .Order = " Nome "},
        {
            {.FieldName = "Id", .Origin = "Parametro.Id", .DataType = ftInteger, .Flags = ffKey | ffHide | ffReadOnly},
            {.FieldName = "Nome", .Origin = "Parametro.Nome", .DataType = ftString, .DisplayLabel = "Nome",
             .Flags = ffReadOnly, .OnSetText = VerificarNomeParametro},
            {.FieldName = "Valor", .Origin = "Parametro.Valor", .DataType = ftString, .DisplayLabel = "Valor",
             .Flags = ffModify | ffHistory},
            {.FieldName = "Descricao", .Origin = "Parametro.Descricao", .DataType = ftString,
             .DisplayLabel = "Descrição", .Flags = ffReadOnly},
            {.FieldName = "ParametroClassificacao_Id", .Origin = "Parametro.ParametroClassificacao_Id",
             .DataType = ftInteger, .DisplayLabel = "Parâmetro classificação Id", .Flags = ffReadOnly},
            {.FieldName = "Classificacao_Descricao", .Origin = "ParametroClassificacao.Descricao", .DataType = ftString,
             .Flags = ffReadOnly},
            {.FieldName = "ParametroTipo_Id", .Origin = "ParametroTipo.Id", .DataType = ftInteger, .Flags = ffReadOnly},
            {.FieldName = "ParametroTipo_Descricao", .Origin = "ParametroTipo.Descricao", .DataType = ftString,
             .DisplayLabel = "Tipo do Parâmetro", .Flags = ffReadOnly},
            {.FieldName = "AceitaLista", .Origin = "Parametro.AceitaLista", .DataType = ftInteger,
             .DisplayLabel = "Aceita lista de valores", .Flags = ffReadOnly},
            {.FieldName = "Secreto", .Origin = "Parametro.Secreto", .DataType = ftInteger, .Flags = ffReadOnly | ffHide},
        });
    // clang-format on
    dsMestre->AfterOpen = [this](DataSet&) { ConfigurarEditorValor(); };
    // Cancelling restores the field but not the unbound editors, so they are filled again from it.
    // The base's own cancel step is called first, as this handler takes its place.
    dsMestre->AfterCancel = [this](DataSet&) {
        dsMestreAfterCancel();
        ConfigurarEditorValor();
    };
    dsMestre->BeforePost = [this](DataSet&) { VerificarValorParametro(); };
    Secoes->Preparar();
    // Must come before Open: AfterOpen fills the editor from the field's Text, which has to give
    // the mask for a secret by then.
    ProtegerValorSecreto(*dsMestre);
    dsMestre->Open();
}

void TFConfigParametroUsuario::navMestreLocalizarClick()
{
    TParametroUsuario p;
    if (GetBusca().ParametroUsuario(p))
        Filtrar(dsMestre, QStringLiteral(" Parametro.Id = ") + QString::number(p.Id));
}

void TFConfigParametroUsuario::ConfigurarEditorValor()
{
    // Setting texts and the combo index below fires the change handlers, which would write a
    // half-prepared editor into the field. The rollback restores the flag on every way out,
    // including the early return.
    const QScopedValueRollback<bool> configurando(m_configurando, true);
    const bool mostrado = dsMestre->Active() && !dsMestre->IsEmpty();
    const Field& tipo = dsMestre->FieldByName(QStringLiteral("ParametroTipo_Id"));
    // No row or a null type gives 0. FTipo is kept because the key filter, the reading of the
    // editor and the final check use it later.
    FTipo = !mostrado || tipo.IsNull() ? 0 : tipo.AsInteger();
    // The editor shows what the grids show: a secret's mask.
    const QString valor = mostrado ? dsMestre->FieldByName(QStringLiteral("Valor")).Text() : QString();
    for (QWidget* w : std::initializer_list<QWidget*>{edtValor, medValor, cbxValor})
        w->hide();
    edtValor->setLabelCaption(QStringLiteral("Valor"));
    medValor->setLabelCaption(QStringLiteral("Valor"));
    cbxValor->setLabelCaption(QStringLiteral("Valor"));
    FFiltro = 0;
    FDecimais = 0;
    if (!mostrado)
        return;
    const TTipoParametro& t = TipoParametro(FTipo);
    const QString legenda = QString::fromUtf8(t.Legenda);
    // Only the matching editor is filled and shown. A type without an editor leaves all three
    // hidden, and GravarValorEditor then writes nothing.
    switch (t.Editor) {
    case TEditorParametro::Texto:
        edtValor->setLabelCaption(legenda);
        edtValor->setMaxLength(t.Tamanho);
        edtValor->setText(valor);
        FFiltro = t.Filtro;
        FDecimais = t.Decimais;
        edtValor->show();
        break;
    case TEditorParametro::Mascara:
        medValor->setLabelCaption(legenda);
        medValor->setEditMask(QString::fromUtf8(t.Mascara));
        medValor->setText(valor);
        medValor->show();
        break;
    case TEditorParametro::SimNao:
        cbxValor->setLabelCaption(legenda);
        // The indexes follow the order of the items, "Sim" at 0 and "Não" at 1; textoEditor reads
        // them back the same way, so reordering the items would swap the answers.
        cbxValor->setItemIndex(ParametroSim(valor) ? 0 : 1);
        cbxValor->show();
        break;
    case TEditorParametro::Nenhum: break;
    }
}

// Returns true to let the key into the text editor and false to drop it. A negative filter lets
// every key through.
bool TFConfigParametroUsuario::FiltrarTeclaValor(QChar& Key)
{
    const TTipoParametro& t = TipoParametro(FTipo);
    if (t.Filtro < 0)
        return true;
    const KeyFilterTarget alvo{edtValor->Text(), edtValor->Editor()->cursorPosition()};
    FiltrarTeclaParametro(t, alvo, Key);
    // A refused key sounds the bell here, while a swallowed one, code 0, is dropped silently
    // below. Otherwise Key goes on, possibly altered by the filter.
    if (Key == QChar(7)) {
        QApplication::beep();
        return false;
    }
    return Key != QChar(0);
}

// The way back from ConfigurarEditorValor: the visible editor's content as text to store. A combo
// box without a choice gives an empty text. For yes/no the type is passed along, because such
// types store different texts, "1" or "S" for yes.
QString TFConfigParametroUsuario::textoEditor() const
{
    switch (TipoParametro(FTipo).Editor) {
    case TEditorParametro::Texto: return edtValor->Text().trimmed();
    case TEditorParametro::Mascara: return medValor->Text().trimmed();
    case TEditorParametro::SimNao:
        return cbxValor->ItemIndex() < 0 ? QString() : ValorSimNao(FTipo, cbxValor->ItemIndex() == 0);
    case TEditorParametro::Nenhum: break;
    }
    return QString();
}

// Runs on each change in an editor, so the dataset follows the typing and a post needs no separate
// collecting step.
void TFConfigParametroUsuario::GravarValorEditor()
{
    if (m_configurando || !dsMestre->Active() || dsMestre->IsEmpty())
        return;
    // Without an editor textoEditor gives an empty text, which would otherwise wipe the stored
    // value.
    if (TipoParametro(FTipo).Editor == TEditorParametro::Nenhum)
        return;
    const QString texto = textoEditor();
    Field& valor = dsMestre->FieldByName(QStringLiteral("Valor"));
    // Compared with the shown text, so an untouched secret, mask against mask, is not written. It
    // also keeps the record out of edit when nothing changed: "10 " is trimmed to "10" and equals
    // a stored "10".
    if (texto == valor.Text())
        return;
    if (dsMestre->State() == TDataSetState::dsBrowse)
        dsMestre->Edit();
    // setText, unlike setAsString, goes through the field's OnSetText, where ProtegerValorSecreto
    // ignores a returned mask.
    valor.setText(texto);
}

// The check takes AsString, the value as stored, since Text would give it the mask of a secret.
// The call below needs the leading "::" because this method hides the free function of the same
// name.
void TFConfigParametroUsuario::VerificarValorParametro()
{
    const bool aceitaLista = dsMestre->FieldByName(QStringLiteral("AceitaLista")).AsInteger() == 1;
    ::VerificarValorParametro(*dsMestre->Connection(), FTipo, dsMestre->FieldByName(QStringLiteral("Valor")).AsString(),
                              aceitaLista);
}

TFConfigParametroUsuario* ExibirConfigParametroUsuario()
{
    return ShowForm<TFConfigParametroUsuario>(nullptr);
}
