// The seat-map registry's other pages: blocking by double click with the blocked seats drawn
// black, the vehicle-type ranges (the first one from seat 1, the type typed or searched), and the
// seat groups with their refusals, their seats toggled by double click and drawn black, and a
// group deleted with its seats.

#include "KyZFindDlg.h"

#include <QApplication>

#include "tarifas_vizo_apoio.h"

namespace tarifasVizoPaginas {

using namespace vizo;

// Reads the blocked flags back from the table rather than from the form, so a test sees what a
// double click has really stored. Lista joins the rows with a bar: seats 1 and 2 blocked give
// "1|2".
QString Bloqueadas()
{
    return Lista(QStringLiteral("SELECT Numero FROM VizoPoltronaItem WHERE VizoPoltrona_Id = 9501 AND Bloqueia = 1"
                                " ORDER BY Numero"));
}

// Seat 2 starts blocked and seat 1 free on the same row, so one double click on each proves both
// directions of the toggle, first in the table and then in the cell's colour.
TEST_F(Mapas, DoisCliquesBloqueiamEDesbloqueiamAPoltrona)
{
    TFCadVizoPoltrona* form = Abrir(9501, &TFCadVizoPoltrona::pagBloqueadas);
    TKyDBGrid* grade = form->grdBloqueada1;
    EXPECT_EQ(Cor(grade, 1, 2), QColor(Qt::black)) << "the stored blocked seat 2, as the page opens";
    EXPECT_EQ(Cor(grade, 1, 1), grade->Color());

    // Seat 2 is still blocked at this point, so the expected "1|2" also shows that blocking one
    // seat leaves the flags of the others alone.
    DoisCliques(grade, 1, 1);
    EXPECT_EQ(Bloqueadas(), QStringLiteral("1|2"));
    EXPECT_EQ(Cor(grade, 1, 1), QColor(Qt::black));
    DoisCliques(grade, 1, 2);
    EXPECT_EQ(Bloqueadas(), QStringLiteral("1"));
    EXPECT_EQ(Cor(grade, 1, 2), grade->Color());
    // Row 1 has seats on columns 1, 2 and 4, so column 3 holds no number and the stored flags must
    // stay as they were.
    DoisCliques(grade, 1, 3); // an empty cell
    EXPECT_EQ(Bloqueadas(), QStringLiteral("1"));
    EXPECT_EQ(form->cdsAndar1->State(), TDataSetState::dsBrowse) << "the page's grids edit nothing";
    EXPECT_EQ(Andares(form), kAndaresIniciais);

    // A save of the decks leaves the flag of a seat it keeps.
    form->Assistente->setActivePage(form->pagPoltronas);
    // Seat 1 already stands on deck 1 and is the one blocked seat left, so this save handles the
    // very seat whose flag is checked next.
    Digitar(form, 2, 4, 4, QStringLiteral("1"));
    form->navPoltronaSalvar->Click();
    EXPECT_EQ(Bloqueadas(), QStringLiteral("1"));
}

// Map 9502 starts without ranges, which is what makes the first Append propose seat 1.
TEST_F(Mapas, AsFaixasDeTipoDeVeiculoComecamNaPrimeiraPoltrona)
{
    TFCadVizoPoltrona* form = Abrir(9502, &TFCadVizoPoltrona::pagTipoVeiculo);
    TKyZDataSet* ds = form->dsTipoVeiculo;
    ds->Append();
    EXPECT_EQ(ds->FieldByName("PoltronaInicial").AsInteger(), 1);
    // The test data has vehicle types 9501 and 9502, so 9599 has to be refused, with the typed
    // code repeated in the message.
    EXPECT_EQ(Erro([&] { ds->FieldByName("TipoVeiculo_Id").setText(QStringLiteral("9599")); }),
              QStringLiteral("Tipo de veículo não cadastrado ou indisponível: 9599"));
    ds->FieldByName("TipoVeiculo_Id").setText(QStringLiteral("9502"));
    EXPECT_EQ(ds->FieldByName("TipoVeiculo_Descricao").AsString(), QStringLiteral("ZZ LEITO"));
    ds->Post();

    ds->Append();
    EXPECT_TRUE(ds->FieldByName("PoltronaInicial").IsNull()) << "only the first range proposes seat 1";
    kyforms::AjustesBuscaTemporarios ajustes;
    kyforms::EscolherNaBusca(QStringLiteral("ZZ EXECUTIVO"));
    // EditButtonClick takes no column, so the type's column is selected before the button is
    // pressed.
    form->grdTipoVeiculo->setSelectedIndex(form->grdTipoVeiculo->FindColumn(QStringLiteral("TipoVeiculo_Id"))->Index());
    form->grdTipoVeiculo->EditButtonClick();
    EXPECT_EQ(ds->FieldByName("TipoVeiculo_Id").AsInteger(), 9501);
    EXPECT_EQ(ds->FieldByName("TipoVeiculo_Descricao").AsString(), QStringLiteral("ZZ EXECUTIVO"));
    // Nothing was proposed for this second range, so its first seat is given by hand before the
    // Post.
    ds->FieldByName("PoltronaInicial").setAsInteger(25);
    ds->Post();
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(PoltronaInicial, ':', TipoVeiculo_Id) FROM VizoPoltronaTipoVeiculo"
                                   " WHERE VizoPoltrona_Id = 9502 ORDER BY PoltronaInicial")),
              QStringLiteral("1:9502|25:9501"));
}

// Follows one appended group through normalised text, refusals and Post, then uses the two stored
// groups to show that seats belong to the current group and go away with it.
TEST_F(Mapas, GruposDePoltronasUmTipoPorMapaComSuasPoltronas)
{
    TFCadVizoPoltrona* form = Abrir(9501, &TFCadVizoPoltrona::pagTipoPoltrona);
    TKyZDataSet* ds = form->dsTipoPoltrona;
    Field& tipo = ds->FieldByName("VizoPoltronaTipo_Tipo");
    ds->Append();
    // The typed capitals are replaced by the type's own spelling, which is also what the duplicate
    // check below meets.
    tipo.setText(QString::fromUtf8("espaço CONFORT"));
    EXPECT_EQ(tipo.AsString(), QString::fromUtf8("Espaço confort"));
    ds->Post();
    ds->Append();
    struct Caso {
        const char* texto;
        const char* erro;
    };
    // All cases run on the same record in insertion, so their order matters: the last accepted
    // text, "Espaço panorâmico", is what the Post stores. "Espaço" alone shows that the beginning
    // of a valid type is not enough.
    const Caso casos[] = {
        {"Espaço confort", "Tipo de poltrona já informado:  'Espaço confort'"},
        {"ESPAÇO CONFORT", "Tipo de poltrona já informado:  'ESPAÇO CONFORT'"},
        {"Espaço VIP", "Valor inválido no campo 'Tipo'"},
        {"Espaço", "Valor inválido no campo 'Tipo'"},
        {"", nullptr},
        {"Espaço panorâmico", nullptr},
    };
    // Erro gives no value when the text is accepted; value_or turns that into an empty string,
    // which matches a case whose erro is null.
    for (const Caso& c : casos)
        EXPECT_EQ(Erro([&] { tipo.setText(QString::fromUtf8(c.texto)); }).value_or(QString()),
                  c.erro ? QString::fromUtf8(c.erro) : QString())
            << c.texto;
    ds->Post();
    EXPECT_EQ(Lista(QStringLiteral("SELECT Tipo FROM VizoPoltronaTipo WHERE VizoPoltrona_Id = 9501 ORDER BY Id")),
              QString::fromUtf8("Espaço confort|Espaço panorâmico"));

    // The current group (panorâmico) takes seat 1 and then 13 of deck 2; a second double click gives 1 back.
    TKyDBGrid* grade = form->grdTipoPoltrona1;
    EXPECT_EQ(Cor(grade, 1, 1), grade->Color());
    DoisCliques(grade, 1, 1);
    EXPECT_EQ(Cor(grade, 1, 1), QColor(Qt::black));
    // Each deck has its own grid on its own tab, so the second tab is brought forward before its
    // cell is clicked.
    form->pgcTipoPoltrona->setCurrentIndex(1);
    DoisCliques(form->grdTipoPoltrona2, 1, 1);
    const QString grupos = QStringLiteral("SELECT CONCAT(T.Tipo, ':', N.Poltrona) FROM VizoPoltronaTipoNumero N"
                                          " JOIN VizoPoltronaTipo T ON T.Id = N.VizoPoltronaTipo_Id"
                                          " WHERE T.VizoPoltrona_Id = 9501 ORDER BY N.Poltrona");
    EXPECT_EQ(Lista(grupos), QString::fromUtf8("Espaço panorâmico:1|Espaço panorâmico:13"));
    form->pgcTipoPoltrona->setCurrentIndex(0);
    // The first group has no seats, so the same cell must lose its black when the current record
    // changes.
    ds->First();
    EXPECT_EQ(Cor(grade, 1, 1), grade->Color()) << "another group, its own seats";
    ds->Last();
    EXPECT_EQ(Cor(grade, 1, 1), QColor(Qt::black));
    DoisCliques(grade, 1, 1);
    EXPECT_EQ(Lista(grupos), QString::fromUtf8("Espaço panorâmico:13"));
    DoisCliques(grade, 1, 3); // an empty cell
    EXPECT_EQ(Lista(grupos), QString::fromUtf8("Espaço panorâmico:13"));

    // A group goes with its seats.
    ds->Delete();
    EXPECT_EQ(Lista(grupos), QString());
    EXPECT_EQ(Lista(QStringLiteral("SELECT Tipo FROM VizoPoltronaTipo WHERE VizoPoltrona_Id = 9501")),
              QString::fromUtf8("Espaço confort"));
}

} // namespace tarifasVizoPaginas
