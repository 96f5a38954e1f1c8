/*
 * Builds and runs the modal wizard that shows one trip: a first page of read-only edits and five
 * pages with a grid each. The constructor creates the controls and one data source per query but
 * reads nothing; CarregarDados then opens the queries for the id set on the form and connects
 * them. FFontes and FConsultas are both indexed by the value of TConsultaResumo, so the order of
 * that enum, of the pages and of the sources must agree. Other screens reach the form through the
 * registered service, which ends in the same AbrirResumoViagem function.
 */
#include "uResumoViagem.h"

#include "DataModule.h"
#include "KyDB.h"
#include "KyDBGrid.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "KyStrUtils.h"
#include "uConsHorarioAlvos.h"
#include "uLayoutPagina.h"

#include <QBoxLayout>
#include <QPainter>

#include <iterator>
#include <vector>

namespace {

// Adapts the free function to the service interface, so that callers need only the interface and
// not this form.
class TAbrirResumoViagemTS : public TAbrirResumoViagem {
public:
    void Abrir(int Viagem_Id) override { AbrirResumoViagem(Viagem_Id); }
};

} // namespace

TFResumoViagem::TFResumoViagem(QWidget* AOwner) : TFBaseAssMap(AOwner)
{
    setObjectName(QStringLiteral("FResumoViagem"));
    setWindowTitle(QStringLiteral("Resumo da viagem"));
    setBorderStyle(bsSingle);
    setBorderIcons(biSystemMenu | biMinimize);
    resize(820, 520);
    using K = TKyJvWizardButtonKind;

    pagMestre->setTitle(QStringLiteral("Principal"));
    pagMestre->setSubtitle(QStringLiteral("Dados principais da viagem."));
    pagMestre->setVisibleButtons({K::Back, K::Next, K::Cancel});
    // Back is visible but not enabled, since there is no page before this one.
    pagMestre->setEnabledButtons({K::Next, K::Cancel});
    {
        // Read-only texts of the trip, a line of the page per group.
        struct {
            const char* nome;
            // The alias in the main query, and later the key in Principal; a name the query lacks
            // would leave its edit empty.
            const char* campo;
            const char* rotulo;
            int largura;
            // True puts the edit beside the one before it: Sentido shares the line of Linha, while
            // Empresa starts a new one.
            bool aoLado;
        } const campos[] = {{"edtLinha", "Linha", "Linha", 60, false},
                            {"edtSentido", "Sentido", "Sentido", 8, true},
                            {"edtEmpresa", "Empresa", "Empresa", 40, false},
                            {"edtPoderConcedente", "PoderConcedente", "Poder concedente", 40, true},
                            {"edtTipoVeiculo", "TipoVeiculo", "Tipo de veículo", 30, false},
                            {"edtPrefixo", "Prefixo", "Prefixo", 20, true},
                            {"edtDescricao", "Descricao", "Itinerário da viagem", 80, false},
                            {"edtSeccRef", "SeccRef", "Seccionamento de referência", 40, false},
                            {"edtTipo", "Tipo", "Tipo da viagem", 12, true},
                            {"edtDataSaida", "DataSaida", "Data da saída", 11, false},
                            {"edtHoraSaida", "HoraSaida", "Hora da saída", 6, true},
                            {"edtVizoViagem", "VizoViagem", "Nº do vizo impresso", 12, true},
                            {"edtVizoEletronico", "VizoEletronico", "Nº do vizo eletrônico", 12, true},
                            {"edtIntermediaria", "Intermediaria", "Intermediária", 6, true}};
        // MontarControles fills this array through the Into pointers, so the array must exist
        // before the call and is read only after it.
        TKyEdit* edits[std::size(campos)] = {};
        std::vector<TKyLayoutRow> linhas;
        for (std::size_t i = 0; i < std::size(campos); ++i)
            linhas.push_back({.Name = campos[i].nome,
                              .Caption = campos[i].rotulo,
                              .Width = campos[i].largura,
                              .Beside = campos[i].aoLado,
                              .ReadOnly = true,
                              .Into = &edits[i]});
        MontarControles(pagMestre, linhas);
        for (std::size_t i = 0; i < std::size(campos); ++i)
            Principal.insert(QLatin1String(campos[i].campo), edits[i]);
    }

    // The first two members point to the form's own pointers, which lets one loop create each page
    // and grid and still set pagVia, grdVia and the others.
    struct {
        WizardPage** pagina;
        TKyDBGrid** grade;
        const char* nome;
        const char* titulo;
        const char* subtitulo;
    } const paginas[] = {
        {&pagVia, &grdVia, "Via", "Via", "Seccionamentos principais da via."},
        {&pagVeiculo, &grdVeiculo, "Veiculo", "Veículos", "Veículos escalados para a viagem."},
        {&pagMotorista, &grdMotorista, "Motorista", "Motoristas", "Motoristas escalados para a viagem."},
        {&pagCobrador, &grdCobrador, "Cobrador", "Cobradores", "Cobradores escalados para a viagem."},
        {&pagVizoViagem, &grdVizoViagem, "VizoViagem", "Mapas de viagem", "Mapas de viagem adicionais para trechos."},
    };
    // Starts at 1 because 0 belongs to the main record. The rows above follow the enum, so Via
    // gets source 1 and VizoViagem source 5.
    int i = 1;
    for (const auto& p : paginas) {
        auto* pagina = new WizardPage(Assistente);
        pagina->setObjectName(QStringLiteral("pag") + QLatin1String(p.nome));
        pagina->setTitle(QString::fromUtf8(p.titulo));
        pagina->setSubtitle(QString::fromUtf8(p.subtitulo));
        pagina->setVisibleButtons({K::Back, K::Next, K::Cancel});
        pagina->setEnabledButtons({K::Back, K::Next, K::Cancel});
        auto* grade = new TKyDBGrid(pagina);
        grade->setObjectName(QStringLiteral("grd") + QLatin1String(p.nome));
        grade->setReadOnly(true);
        // Takes the two options out of the grid's set and leaves the others as they were.
        grade->setExOptions(grade->ExOptions() >> dgAllowDelete >> dgAllowInsert);
        FFontes[i] = new TKyDataSource(this);
        grade->setDataSource(FFontes[i]);
        auto* l = new QVBoxLayout(pagina);
        l->setContentsMargins(8, 8, 8, 8);
        l->addWidget(grade, 1);
        *p.pagina = pagina;
        *p.grade = grade;
        ++i;
    }
    // No grid uses this source; it is there so that CarregarDados can treat all six queries alike.
    FFontes[0] = new TKyDataSource(this);

    // The amenities as circles: lime when present, red when absent; a null keeps the text.
    const auto comodidades = [](TDBGrid& grade, TGridCell& cel, TColumn& coluna, TGridDrawState) {
        Field* campo = coluna.Field();
        DataSet* ds = grade.dataSet();
        // Returning here leaves the cell as the grid draws it, which covers text columns and cells
        // that belong to no record.
        if (!campo || !ds || cel.row < 0 || !ColunaComodidade(campo->FieldName()))
            return;
        // Reads the value of the row being painted, which need not be the dataset's current
        // record.
        const std::optional<QColor> cor = CorComodidade(ds->ViewValue(cel.row, *campo));
        if (!cor)
            return;
        QPainter& p = *cel.painter;
        // The painter is the grid's, so its pen, brush and hints are restored after the circle.
        p.save();
        // Covers the cell with its background first, so that no number shows around the circle.
        p.fillRect(cel.rect, cel.brushColor);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        p.setBrush(QBrush(*cor, Qt::SolidPattern));
        const QPoint centro = cel.rect.center();
        // A box of 10 by 10 pixels around the centre: for a centre at (50, 12) it starts at (45,
        // 7).
        p.drawEllipse(QRect(centro.x() - 5, centro.y() - 5, 10, 10));
        p.restore();
    };
    // The via query has no amenity column, so in this grid the handler returns at its first test.
    grdVia->OnDrawColumnCell = comodidades;
    grdVeiculo->OnDrawColumnCell = comodidades;
}

TFResumoViagem::~TFResumoViagem() = default;

// May be called again after the id changes, as each pass replaces the earlier query.
void TFResumoViagem::CarregarDados()
{
    static const TConsultaResumo ordem[] = {TConsultaResumo::Viagem,   TConsultaResumo::Via,
                                            TConsultaResumo::Veiculo,  TConsultaResumo::Motorista,
                                            TConsultaResumo::Cobrador, TConsultaResumo::VizoViagem};
    for (TConsultaResumo c : ordem) {
        const int i = int(c);
        // Detached first, because the next assignment destroys the old query and the source would
        // still point to it.
        FFontes[i]->setDataSet(nullptr);
        FConsultas[i] = AbrirResumoViagem(DM->Connection, c, FViagem_Id);
        FFontes[i]->setDataSet(FConsultas[i].get());
        if (c != TConsultaResumo::Viagem)
            continue;
        TKyZReadOnlyQuery& q = *FConsultas[i];
        for (auto it = Principal.begin(); it != Principal.end(); ++it) {
            // Without a record each edit is set to an empty text, so nothing of a trip loaded
            // before stays on the page.
            Field* f = q.IsEmpty() ? nullptr : q.FindField(it.key());
            it.value()->setText(f ? f->DisplayText() : QString());
        }
        // The conductors only of an intermediate trip.
        pagCobrador->setPageEnabled(
            TextEquals(Principal.value(QStringLiteral("Intermediaria"))->Text(), QStringLiteral("Sim")));
    }
}

// The id must be set before loading, since CarregarDados binds it. The form has no parent and is
// owned by the local pointer, which frees it once ShowModal returns.
void AbrirResumoViagem(int Viagem_Id)
{
    auto form = std::make_unique<TFResumoViagem>(nullptr);
    form->Assistente->setActivePage(form->pagMestre);
    form->setViagem_Id(Viagem_Id);
    form->CarregarDados();
    form->ShowModal();
}

// Passes ownership of the opener to the service registry, until RemoverResumoViagem takes it out.
void RegistrarResumoViagem()
{
    TServico<TAbrirResumoViagem>::Registrar(std::make_unique<TAbrirResumoViagemTS>());
}

void RemoverResumoViagem()
{
    TServico<TAbrirResumoViagem>::Remover();
}
