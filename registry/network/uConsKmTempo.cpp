/*
 * Turns a dataset of stops into rows of distance, time and speed and shows them in a grid, one
 * group of three columns at a time. The Grupos table drives the whole form: its order gives the
 * radio items, the in-memory fields and the place of each calculated value. Preparar creates the
 * fields and must run before Carregar, which passes the stops to CalcularKmTempo and stores what
 * comes back. ExibirOpcao then just changes which fields are visible, so switching groups
 * recalculates nothing.
 */
#include "uConsKmTempo.h"

#include "Formats.h"
#include "KyDB.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyExtCtrls.h"
#include "RotaPercurso.h"
#include "uEvento.h"
#include "uLayoutPagina.h"

#include <memory>

namespace {

// One group of columns. Nome is the ending shared by its three field names, Opcao the radio item's
// text, and the Rotulo members the column headings.
struct TGrupo {
    const char* Nome;
    const char* Opcao;
    const char* RotuloKm;
    const char* RotuloTempo;
    const char* RotuloVeloc;
};

// The position in this table is also the radio item index and the position in the valores array of
// Carregar, so a group added or moved here has to be added or moved there too.
const TGrupo Grupos[] = {
    {"Percurso", "Percurso", "Km percurso", "Tempo percurso", "Velocidade percurso"},
    {"DesvioChegada", "Desvio chegada", "Km chegada", "Tempo chegada", "Velocidade chegada"},
    {"DesvioSaida", "Desvio saída", "Km saída", "Tempo saída", "Velocidade saída"},
    {"PercursoTrecho", "Percurso trecho", "Km percurso trecho", "Tempo percurso trecho", "Velocidade percurso trecho"},
    {"TotalTrecho", "Total trecho", "Km total trecho", "Tempo total trecho", "Velocidade total trecho"},
    {"TotalGeral", "Total geral", "Km total geral", "Tempo total geral", "Velocidade total geral"},
};

// Joins a prefix and a group's Nome into a field name: "Tempo" with the second group gives
// "TempoDesvioChegada".
QString campo(const char* prefixo, const TGrupo& g)
{
    return QString::fromLatin1(prefixo) + QString::fromLatin1(g.Nome);
}

} // namespace

TFConsKmTempo::TFConsKmTempo(QWidget* AOwner) : TFBaseAss(AOwner)
{
    setObjectName(QStringLiteral("FConsKmTempo"));
    setWindowTitle(QStringLiteral("Km, tempo e velocidade"));
    resize(760, 480);
    // The dataset and its source come before MontarPagina because the page description takes
    // dtsResultado by value.
    cdsResultado = new TKyClientDataSet(this);
    cdsResultado->setObjectName(QStringLiteral("cdsResultado"));
    dtsResultado = new TKyDataSource(cdsResultado, this);
    dtsResultado->setObjectName(QStringLiteral("dtsResultado"));
    std::vector<const char*> opcoes;
    for (const TGrupo& g : Grupos)
        opcoes.push_back(g.Opcao);
    MontarPagina(this, {.Name = "pagMestre",
                        .Title = "Km, tempo e velocidade",
                        .VisibleButtons = {WizardButtonKind::Cancel},
                        .Source = dtsResultado,
                        .Rows = {{.Kind = ckRadioGroup,
                                  .Name = "rgpOpcao",
                                  .Items = opcoes,
                                  .Columns = 6,
                                  .OnChange = [this](QObject*) { ExibirOpcao(rgpOpcao->ItemIndex()); },
                                  .Into = &rgpOpcao},
                                 {.Kind = ckGrid, .Name = "grdResultado", .Into = &grdResultado}}});
    grdResultado->setReadOnly(true);
}

void TFConsKmTempo::FormCreate()
{
    TFBaseAss::FormCreate();
    Preparar();
}

void TFConsKmTempo::Preparar()
{
    std::vector<TKyCampoMemoria> campos = {{"Codigo", ftString, 4, "Código", 10}, {"Nome", ftString, 30, "Nome", 40}};
    // The names live as long as the table: the descriptions keep pointers.
    static std::vector<QByteArray> nomes;
    // Filled on the first call and reused by later forms: six groups times three prefixes give 18
    // names, in the order in which the loop below takes them.
    if (nomes.empty())
        for (const TGrupo& g : Grupos)
            for (const char* p : {"Km", "Tempo", "Veloc"})
                nomes.push_back(campo(p, g).toLatin1());
    std::size_t n = 0;
    for (const TGrupo& g : Grupos) {
        campos.push_back({nomes[n++].constData(), ftFloat, 0, g.RotuloKm, 15});
        campos.push_back({nomes[n++].constData(), ftInteger, 0, g.RotuloTempo, 15});
        campos.push_back({nomes[n++].constData(), ftInteger, 0, g.RotuloVeloc, 15});
    }
    cdsResultado->Criar(campos);
    // Display settings belong to the fields, so they can be made only after Criar. A null speed
    // shows as blank, and 87 shows as "87 km/h".
    for (const TGrupo& g : Grupos) {
        cdsResultado->FieldByName(campo("Km", g)).setDisplayFormat(QStringLiteral("#,##0.0"));
        cdsResultado->FieldByName(campo("Tempo", g)).OnGetText = std::bind_front(&TEvento::MinutoGetText, &GetEvento());
        cdsResultado->FieldByName(campo("Veloc", g)).OnGetText = [](Field& f, QString& texto, bool) {
            texto =
                f.IsNull() ? QString() : FormatFloat(QStringLiteral("#,##0"), f.AsFloat()) + QStringLiteral(" km/h");
        };
    }
    rgpOpcao->setItemIndex(0);
    ExibirOpcao(0);
}

void TFConsKmTempo::Carregar(DataSet& Dados)
{
    // The stops are gathered first because the calculation takes the whole list. The values are
    // positional and must follow the member order of TParadaKmTempo; two swapped distances would
    // still compile.
    std::vector<TParadaKmTempo> paradas;
    for (Dados.First(); !Dados.Eof(); Dados.Next())
        paradas.push_back(
            {Dados.FieldByName("Codigo").AsString(), Dados.FieldByName("Nome").AsString(),
             Dados.FieldByName("KmPercurso").AsFloat(), Dados.FieldByName("KmDesvioChegada").AsFloat(),
             Dados.FieldByName("KmParada").AsFloat(), Dados.FieldByName("KmDesvioSaida").AsFloat(),
             Dados.FieldByName("TempoPercurso").AsInteger(), Dados.FieldByName("TempoDesvioChegada").AsInteger(),
             Dados.FieldByName("TempoParada").AsInteger(), Dados.FieldByName("TempoDesvioSaida").AsInteger()});
    DisabledControls quieto(*cdsResultado);
    // Emptying first makes a second call replace the earlier rows instead of adding to them.
    cdsResultado->EmptyDataSet();
    for (const TLinhaKmTempo& l : CalcularKmTempo(paradas)) {
        cdsResultado->Append();
        cdsResultado->FieldByName("Codigo").setAsString(l.Codigo);
        cdsResultado->FieldByName("Nome").setAsString(l.Nome);
        // Same order as Grupos. The loop below runs to the size of Grupos, so this array must not
        // be shorter.
        const TKmTempo* valores[] = {&l.Percurso,       &l.DesvioChegada, &l.DesvioSaida,
                                     &l.PercursoTrecho, &l.TotalTrecho,   &l.TotalGeral};
        for (std::size_t i = 0; i < std::size(Grupos); ++i) {
            cdsResultado->FieldByName(campo("Km", Grupos[i])).setAsFloat(valores[i]->Km);
            cdsResultado->FieldByName(campo("Tempo", Grupos[i])).setAsInteger(valores[i]->Tempo);
            cdsResultado->FieldByName(campo("Veloc", Grupos[i])).setAsInteger(valores[i]->Veloc);
        }
        cdsResultado->Post();
    }
    cdsResultado->First();
}

void TFConsKmTempo::ExibirOpcao(int Opcao)
{
    // Ignores an index outside the table, such as -1 for no selection, and a call made before the
    // table is open.
    if (Opcao < 0 || Opcao >= int(std::size(Grupos)) || !cdsResultado->Active())
        return;
    grdResultado->setUpdatesEnabled(false);
    // Hiding every field first makes the outcome independent of the option shown before.
    for (const auto& f : cdsResultado->Fields())
        f->setVisible(false);
    for (const QString& nome : {QStringLiteral("Codigo"), QStringLiteral("Nome"), campo("Km", Grupos[Opcao]),
                                campo("Tempo", Grupos[Opcao]), campo("Veloc", Grupos[Opcao])})
        cdsResultado->FieldByName(nome).setVisible(true);
    grdResultado->setDataSource(dtsResultado);
    grdResultado->setUpdatesEnabled(true);
}

void ExecutarConsKmTempo(DataSet& Dados, const QString& Subtitulo)
{
    // The form is owned here and destroyed once the modal display ends; the rows are loaded before
    // it appears.
    std::unique_ptr<TFConsKmTempo> form(CreateForm<TFConsKmTempo>());
    form->Carregar(Dados);
    form->pagMestre->setSubtitle(Subtitulo);
    form->ShowModal();
}
