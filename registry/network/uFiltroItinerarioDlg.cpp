/*
 * Builds the itinerary filter and keeps its code edits, their descriptions and the list of
 * validity dates in step with one another. A code reaches an edit by typing, which leads to a
 * Validate handler that looks up the name, or by a search button, which fills in both and marks
 * the edit as validated. The line is the central field: its look-up also sets the company and the
 * authority, rechecks the vehicle type and reloads the dates. ValidarFiltro runs the pending
 * look-ups and then reads an empty description beside a filled code as an unknown record, so the
 * look-ups must clear the description when they find nothing.
 */
#include "uFiltroItinerarioDlg.h"

#include "DataModule.h"
#include "FiltroItinerario.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uBusca.h"

#include <QComboBox>

namespace {

// An edit's look-up or search button runs inside a signal of the control; what it raises goes to
// the application's handler as the other control events do.
TNotifyEvent evento(std::function<void()> f)
{
    return [f = std::move(f)](QObject*) { f(); };
}

QString mensagemEmBranco(const QString& legenda)
{
    return QStringLiteral("O campo '%1' não pode ficar em branco.").arg(legenda);
}

} // namespace

// Builds the plain filter at once. A derived form with rows of its own uses the other constructor
// and calls MontarFiltro itself.
TFFiltroItinerarioDlg::TFFiltroItinerarioDlg(QWidget* AOwner) : TFFiltroItinerarioDlg(AOwner, TMontarDepois{})
{
    MontarFiltro({});
}

// Sets up the window without the filter's controls: the edit pointers can't be used until
// MontarFiltro has run.
TFFiltroItinerarioDlg::TFFiltroItinerarioDlg(QWidget* AOwner, TMontarDepois) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FFiltroItinerarioDlg"));
    setWindowTitle(QStringLiteral("Filtrar itinerários"));
    setBorderStyle(bsSingle);
    setBorderIcons(biSystemMenu | biMinimize);
    resize(685, 381);
    pagMestre->setTitle(QStringLiteral("Itinerários"));
    pagMestre->setSubtitle(QStringLiteral("Informe os parâmetros para filtrar os itinerários."));
}

// Inserts the derived form's rows at three places: Linha after the line, TipoVeiculo after the
// validity dates and Abaixo at the end. Call it once per form, because it creates the controls and
// sets the member pointers.
void TFFiltroItinerarioDlg::MontarFiltro(TFiltroItinerarioProprias Proprias)
{
    // Marks the rows to sit beside the preceding control instead of starting a new line. Abaixo
    // doesn't go through it and keeps the layout it was given.
    const auto apos = [](std::vector<TKyLayoutRow> linhas) {
        for (TKyLayoutRow& l : linhas)
            l.Beside = true;
        return linhas;
    };
    // clang-format off
    MontarControles(pagMestre, JuntarLinhas({
        LinhasCodigoNome({.Name = "edtLinha_Codigo", .Caption = "Linha", .Width = 6,
                          .OnButtonClick = evento([this] { edtLinha_CodigoButtonClick(); }), .StrZero = 5,
                          .OnValidate = evento([this] { edtLinha_CodigoValidate(); }), .Into = &edtLinha_Codigo},
                         "edtLinha_Descricao", &edtLinha_Descricao),
        apos(std::move(Proprias.Linha)),
        LinhasCodigoNome({.Name = "edtEmpresa_Codigo", .Caption = "Empresa", .Width = 6,
                          .OnButtonClick = evento([this] { edtEmpresa_CodigoButtonClick(); }), .StrZero = 5,
                          .OnValidate = evento([this] { edtEmpresa_CodigoValidate(); }), .Into = &edtEmpresa_Codigo},
                         "edtEmpresa_Nome", &edtEmpresa_Nome),
        LinhasCodigoNome({.Name = "edtPoderConcedente_Id", .Caption = "Poder concedente", .Width = 6,
                          .OnButtonClick = evento([this] { edtPoderConcedente_IdButtonClick(); }), .Beside = true,
                          .DataType = dtInteger, .OnValidate = evento([this] { edtPoderConcedente_IdValidate(); }),
                          .Into = &edtPoderConcedente_Id},
                         "edtPoderConcedente_Descricao", &edtPoderConcedente_Descricao),
        LinhasCodigoNome({.Name = "edtSeccInicial_Codigo", .Caption = "Origem", .Width = 5,
                          .OnButtonClick = evento([this] { edtSeccInicial_CodigoButtonClick(); }), .StrZero = 4,
                          .OnValidate = evento([this] { edtSeccInicial_CodigoValidate(); }),
                          .Into = &edtSeccInicial_Codigo},
                         "edtSeccInicial_Nome", &edtSeccInicial_Nome),
        LinhasCodigoNome({.Name = "edtSeccFinal_Codigo", .Caption = "Destino", .Width = 5,
                          .OnButtonClick = evento([this] { edtSeccFinal_CodigoButtonClick(); }), .Beside = true,
                          .StrZero = 4, .OnValidate = evento([this] { edtSeccFinal_CodigoValidate(); }),
                          .Into = &edtSeccFinal_Codigo},
                         "edtSeccFinal_Nome", &edtSeccFinal_Nome),
        LinhasCodigoNome({.Name = "edtTipoVeiculo_Id", .Caption = "Tipo de veículo", .Width = 6,
                          .OnButtonClick = evento([this] { edtTipoVeiculo_IdButtonClick(); }), .DataType = dtInteger,
                          .OnValidate = evento([this] { edtTipoVeiculo_IdValidate(); }), .Into = &edtTipoVeiculo_Id},
                         "edtTipoVeiculo_Descricao", &edtTipoVeiculo_Descricao),
        {{.Kind = ckComboBox, .Name = "cbxDataVigencia", .Caption = "Vigência", .Width = 12, .Beside = true,
          .Style = csDropDownList, .Into = &cbxDataVigencia}},
        apos(std::move(Proprias.TipoVeiculo)),
        Proprias.Abaixo,
    }))->setObjectName(QStringLiteral("pnlFiltro"));
    // clang-format on
    setActiveControl(edtLinha_Codigo->Editor());
}

void TFFiltroItinerarioDlg::FormCreate()
{
    TFBaseAssMap::FormCreate();
    // This is the default; a derived form that wants the looser check changes it after calling
    // this method.
    FValidaItinerarioLinha = true;
}

void TFFiltroItinerarioDlg::edtEmpresa_CodigoValidate()
{
    const QString cod = edtEmpresa_Codigo->Text();
    // An empty code clears the name without a query. A code that isn't found leaves the name empty
    // too, and ValidarFiltro tells the two cases apart by looking at the code.
    edtEmpresa_Nome->setText(cod.isEmpty() ? QString()
                                           : KyScalar(DM->Connection, QStringLiteral(R"(
        SELECT Pessoa.Nome
          FROM Pessoa
          JOIN PessoaEmpresa ON PessoaEmpresa.Pessoa_Id = Pessoa.Id
         WHERE Pessoa.eEmpresa = 1 AND PessoaEmpresa.Codigo = :Codigo
         LIMIT 1)"),
                                                      {{"Codigo", cod}})
                                                 .toString());
}

void TFFiltroItinerarioDlg::edtPoderConcedente_IdValidate()
{
    // The validity dates belong to an authority, so clearing the authority also clears the list.
    if (edtPoderConcedente_Id->IsNull()) {
        edtPoderConcedente_Descricao->setText(QString());
        cbxDataVigencia->Clear();
        cbxDataVigencia->setText(QString());
        return;
    }
    edtPoderConcedente_Descricao->setText(
        KyScalar(DM->Connection, QStringLiteral("SELECT Descricao FROM PoderConcedente WHERE Id = :Id"),
                 {{"Id", edtPoderConcedente_Id->AsInteger()}})
            .toString());
    CarregarVigencias();
}

void TFFiltroItinerarioDlg::edtLinha_CodigoValidate()
{
    const QString cod = edtLinha_Codigo->Text();
    // Clearing the line removes just its description; the company and authority it brought in stay
    // as they are.
    if (cod.isEmpty()) {
        edtLinha_Descricao->setText(QString());
        return;
    }
    // An unknown code gives a default TLinhaFiltro, so the company and authority below are
    // overwritten in that case as well.
    const TLinhaFiltro linha = LinhaPorCodigo(DM->Connection, cod).value_or(TLinhaFiltro{});
    edtLinha_Descricao->setText(linha.Descricao);
    edtEmpresa_Codigo->setText(linha.Empresa_Codigo);
    edtEmpresa_Nome->setText(linha.Empresa_Nome);
    edtPoderConcedente_Id->setAsInteger(linha.PoderConcedente_Id);
    edtPoderConcedente_Descricao->setText(linha.PoderConcedente_Descricao);
    // Both names came with the line, so the two edits are marked as done and a later Validate
    // needn't look them up again.
    edtEmpresa_Codigo->setValidated(true);
    edtPoderConcedente_Id->setValidated(true);
    // The type already typed is looked up again for the new line.
    edtTipoVeiculo_Id->setValidated(false);
    edtTipoVeiculo_Id->Validate();
    // Called directly because the authority's own look-up, which would load the dates, has just
    // been marked as done.
    CarregarVigencias();
}

// Shared by origin and destination: it writes the name that belongs to the given code edit, or
// clears it when the code is empty.
void TFFiltroItinerarioDlg::secaoValidate(TKyComboEdit* Codigo, TKyEdit* Nome)
{
    const QString cod = Codigo->Text();
    Nome->setText(cod.isEmpty()
                      ? QString()
                      : KyScalar(DM->Connection,
                                 QStringLiteral("SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo LIMIT 1"),
                                 {{"Codigo", cod}})
                            .toString());
}

void TFFiltroItinerarioDlg::edtSeccInicial_CodigoValidate()
{
    secaoValidate(edtSeccInicial_Codigo, edtSeccInicial_Nome);
}

void TFFiltroItinerarioDlg::edtSeccFinal_CodigoValidate()
{
    secaoValidate(edtSeccFinal_Codigo, edtSeccFinal_Nome);
}

void TFFiltroItinerarioDlg::edtTipoVeiculo_IdValidate()
{
    // The description depends on the line as well as on the type, which is why the line's look-up
    // has to repeat this one.
    edtTipoVeiculo_Descricao->setText(
        edtTipoVeiculo_Id->IsNull()
            ? QString()
            : BuscarDescricaoTipoVeiculo(edtLinha_Codigo->Text(), edtTipoVeiculo_Id->AsInteger()));
}

QString TFFiltroItinerarioDlg::BuscarDescricaoTipoVeiculo(const QString& Linha_Codigo, int TipoVeiculo_Id)
{
    // Without a line, any registered type gets its description.
    if (Linha_Codigo.isEmpty())
        return KyScalar(DM->Connection,
                        QStringLiteral("SELECT Descricao_Empresa FROM TipoVeiculo WHERE Id = :TipoVeiculo_Id"),
                        {{"TipoVeiculo_Id", TipoVeiculo_Id}})
            .toString();
    // With a line, the type must be used by one of the line's prefixes. If type 7 exists but no
    // prefix of the line has it, the result is empty and ValidarFiltro reports that the type isn't
    // registered for this line. Several prefixes can share a type, hence the limit of one row.
    return KyScalar(DM->Connection, QStringLiteral(R"(
        SELECT TipoVeiculo.Descricao_Empresa
          FROM TipoVeiculo
          JOIN VeiculoPoderConcedente ON VeiculoPoderConcedente.TipoVeiculo_Id = TipoVeiculo.Id
          JOIN PrefixoLinha ON PrefixoLinha.VeiculoPoderConcedente_Id = VeiculoPoderConcedente.Id
          JOIN Linha ON Linha.Id = PrefixoLinha.Linha_Id
         WHERE TipoVeiculo.Id = :TipoVeiculo_Id AND Linha.Codigo = :Linha_Codigo
         LIMIT 1)"),
                    {{"TipoVeiculo_Id", TipoVeiculo_Id}, {"Linha_Codigo", Linha_Codigo}})
        .toString();
}

void TFFiltroItinerarioDlg::edtEmpresa_CodigoButtonClick()
{
    TEmpresa e;
    // A cancelled search leaves the edits untouched, as in the other search buttons here.
    if (!GetBusca().Empresa(e, false))
        return;
    edtEmpresa_Codigo->setText(e.Codigo);
    edtEmpresa_Nome->setText(e.Nome);
    edtEmpresa_Codigo->setValidated(true);
}

void TFFiltroItinerarioDlg::edtPoderConcedente_IdButtonClick()
{
    TPoderConcedente p;
    if (!GetBusca().PoderConcedente(p, false))
        return;
    edtPoderConcedente_Id->setAsInteger(p.Id);
    edtPoderConcedente_Descricao->setText(p.Descricao);
    // The search already supplied the description, so the look-up is marked as done; the dates it
    // would have loaded are loaded by the next call.
    edtPoderConcedente_Id->setValidated(true);
    CarregarVigencias();
}

void TFFiltroItinerarioDlg::edtLinha_CodigoButtonClick()
{
    TLinha l;
    if (!GetBusca().Linha(l, false))
        return;
    edtLinha_Codigo->setText(l.Codigo);
    // Runs the full look-up instead of marking the edit as done, because a new line also has to
    // refresh the company, authority, vehicle type and dates.
    edtLinha_Codigo->Validate();
}

// Shared by the origin and destination buttons. Code and name come from the same record, so no
// further look-up is needed.
void TFFiltroItinerarioDlg::secaoButtonClick(TKyComboEdit* Codigo, TKyEdit* Nome)
{
    TSeccionamento s;
    if (!GetBusca().Seccionamento(s, false))
        return;
    Codigo->setText(s.Codigo);
    Nome->setText(s.Nome);
    Codigo->setValidated(true);
}

void TFFiltroItinerarioDlg::edtSeccInicial_CodigoButtonClick()
{
    secaoButtonClick(edtSeccInicial_Codigo, edtSeccInicial_Nome);
}

void TFFiltroItinerarioDlg::edtSeccFinal_CodigoButtonClick()
{
    secaoButtonClick(edtSeccFinal_Codigo, edtSeccFinal_Nome);
}

void TFFiltroItinerarioDlg::edtTipoVeiculo_IdButtonClick()
{
    int id = 0;
    QString texto;
    // With a line given, the search is limited to the types of that line, in keeping with the rule
    // BuscarDescricaoTipoVeiculo applies to a typed id.
    if (edtLinha_Codigo->IsNull()) {
        TTipoVeiculo t;
        if (!GetBusca().TipoVeiculo(t, false))
            return;
        id = t.Id;
        texto = t.Descricao;
    } else {
        TTipoVeiculoLinha t;
        if (!GetBusca().TipoVeiculoLinha(t, edtLinha_Codigo->Text()))
            return;
        id = t.TipoVeiculo.Id;
        texto = t.TipoVeiculo.Descricao;
    }
    edtTipoVeiculo_Id->setAsInteger(id);
    edtTipoVeiculo_Descricao->setText(texto);
    edtTipoVeiculo_Id->setValidated(true);
}

void TFFiltroItinerarioDlg::CarregarVigencias()
{
    // Read before Clear, which would lose it; it is needed below to restore the selection.
    const QString escolhida = cbxDataVigencia->Text();
    cbxDataVigencia->Clear();
    if (!edtPoderConcedente_Id->IsNull()) {
        auto q = KyOpenQuery(DM->Connection, QStringLiteral(R"(
            SELECT VigenciaTarifaData FROM VigenciaTarifa
             WHERE PoderConcedente_Id = :PoderConcedente_Id
             ORDER BY VigenciaTarifaData DESC)"),
                             {{"PoderConcedente_Id", edtPoderConcedente_Id->AsInteger()}});
        for (q->First(); !q->Eof(); q->Next())
            cbxDataVigencia->AddItem(DateToStr(q->FieldAt(0).AsDateTime()));
    }
    // Keeps the chosen date if the new list has it too. With three dates listed and the chosen one
    // in second place, i is 1 and stays selected. If it is absent, item 0 is taken, the most
    // recent one since the query sorts in descending order. An empty list gives -1, no selection.
    const int i = cbxDataVigencia->Items().indexOf(escolhida);
    cbxDataVigencia->setItemIndex(i >= 0 ? i : (cbxDataVigencia->Count() > 0 ? 0 : -1));
}

void TFFiltroItinerarioDlg::ValidarCodigos()
{
    // The line goes first because its look-up can replace the company, the authority and the
    // vehicle type description; the edits after it then settle on the final values.
    for (TKyComboEdit* e : {edtLinha_Codigo, edtEmpresa_Codigo, edtPoderConcedente_Id, edtSeccInicial_Codigo,
                            edtSeccFinal_Codigo, edtTipoVeiculo_Id})
        e->Validate();
}

// Raises at the first problem, so a normal return means that the checks below have passed. The
// look-ups run first because the later checks read the descriptions they fill.
void TFFiltroItinerarioDlg::ValidarFiltro()
{
    ValidarCodigos();
    auto falta = [](TKyEdit* e, const QString& msg) { RaiseControlError(e->Editor(), msg); };
    if (edtEmpresa_Codigo->IsNull())
        falta(edtEmpresa_Codigo, mensagemEmBranco(edtEmpresa_Codigo->LabelCaption()));
    if (edtPoderConcedente_Id->IsNull())
        falta(edtPoderConcedente_Id, mensagemEmBranco(edtPoderConcedente_Id->LabelCaption()));
    if (cbxDataVigencia->Text().isEmpty())
        RaiseControlError(cbxDataVigencia->ComboBox(), mensagemEmBranco(cbxDataVigencia->LabelCaption()));
    // When the flag is set, either a line or both ends of the itinerary are required: an origin
    // without a destination fails if the line is blank.
    if (FValidaItinerarioLinha && edtLinha_Codigo->IsNull()
        && (edtSeccInicial_Codigo->IsNull() || edtSeccFinal_Codigo->IsNull()))
        falta(edtLinha_Codigo, QStringLiteral("É obrigatório informar a linha ou o itinerário."));
    // From here on, a filled code with an empty description means that the look-up found no
    // record. Company and authority are known to be filled by now, so their codes needn't be
    // tested again.
    if (edtEmpresa_Nome->IsNull())
        falta(edtEmpresa_Codigo,
              QStringLiteral("Empresa não cadastrada ou indisponível: %1").arg(edtEmpresa_Codigo->Text()));
    if (edtPoderConcedente_Descricao->IsNull())
        falta(edtPoderConcedente_Id, QStringLiteral("Poder concedente não cadastrado ou indisponível: %1")
                                         .arg(edtPoderConcedente_Id->AsInteger()));
    if (!edtLinha_Codigo->IsNull() && edtLinha_Descricao->IsNull())
        falta(edtLinha_Codigo, QStringLiteral("Linha não cadastrada ou indisponível: %1").arg(edtLinha_Codigo->Text()));
    // Origin and destination are optional at this point, so a blank code is skipped and just a
    // filled one without a name is refused.
    for (auto [cod, nome] :
         {std::pair{edtSeccInicial_Codigo, edtSeccInicial_Nome}, {edtSeccFinal_Codigo, edtSeccFinal_Nome}})
        if (!cod->IsNull() && nome->IsNull())
            falta(cod, QStringLiteral("Seccionamento não cadastrado ou indisponível: %1").arg(cod->Text()));
    // The message follows the look-up used: without a line the type itself is unknown, with one it
    // may exist but not belong to that line.
    if (!edtTipoVeiculo_Id->IsNull() && edtTipoVeiculo_Descricao->IsNull())
        falta(edtTipoVeiculo_Id,
              (edtLinha_Codigo->IsNull() ? QStringLiteral("Tipo de veículo não cadastrado ou indisponível: %1")
                                         : QStringLiteral("O tipo de veículo %1 não está cadastrado para esta linha."))
                  .arg(edtTipoVeiculo_Id->AsInteger()));
}
