#pragma once

// What the seat-map registry tests share: the data module on the test server and, laid anew before
// each test, two vehicle types and two maps: 9501 with seats on both decks (1, 2 blocked and 3 on
// the first row of deck 1; 13 and 14 on deck 2) and two stored outside the decks' grid (50 on row
// 21, 51 on column 5), and 9502 without seats or ranges.

#include "DataModule.h"
#include "Exception.h"
#include "KyDBClient.h"
#include "KyDBGrid.h"
#include "KyDmTeste.h"
#include "KyFormTest.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyTestDb.h"
#include "uCadVizoPoltrona.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace vizo {

inline SqlConnection& C()
{
    return kyforms::DmDeTeste().Connection;
}

using kyforms::Lista;

// The stored seats of map 9501: number, deck, row, column and blocked flag, by number.
inline QString Gravadas()
{
    return Lista(QStringLiteral("SELECT CONCAT(Numero, '@', Andar, ':', Linha, '.', Coluna, IF(Bloqueia = 1, 'B', ''))"
                                " FROM VizoPoltronaItem WHERE VizoPoltrona_Id = 9501 ORDER BY Numero"));
}

inline const QString kGravadasIniciais =
    QStringLiteral("1@1:1.1|2@1:1.2B|3@1:1.4|13@2:1.1|14@2:2.3|50@1:21.1|51@2:2.5");

// The filled cells of both decks as "deck:row.column=number", in deck, row and column order.
inline QString Andares(TFCadVizoPoltrona* form)
{
    QStringList r;
    for (int a = 1; a <= 2; ++a) {
        TKyClientDataSet* andar = form->Andar(a);
        for (int l = 0; l < andar->ViewRowCount(); ++l)
            for (int c = 1; c <= TFCadVizoPoltrona::ColunasAndar; ++c) {
                const Variant v = andar->ViewValue(l, andar->FieldByName(QStringLiteral("Coluna%1").arg(c)));
                if (!v.isNullOrUnassigned())
                    r << QStringLiteral("%1:%2.%3=%4").arg(a).arg(l + 1).arg(c).arg(v.toInt());
            }
    }
    return r.join(QLatin1Char(' '));
}

inline const QString kAndaresIniciais = QStringLiteral("1:1.1=1 1:1.2=2 1:1.4=3 2:1.1=13 2:2.3=14");

// Types a text into a cell of a deck the way the grid does (the record in edit, then the text).
inline void Digitar(TFCadVizoPoltrona* form, int andar, int linha, int coluna, const QString& texto)
{
    TKyClientDataSet* a = form->Andar(andar);
    a->setRecNo(linha);
    a->Edit();
    a->FieldByName(QStringLiteral("Coluna%1").arg(coluna)).setText(texto);
}

// The colour a deck grid paints a cell with, away from its text and frames.
inline QColor Cor(TKyDBGrid* grade, int linha, int coluna)
{
    const QImage imagem = grade->viewport()->grab().toImage();
    const QRect r = grade->visualRect(grade->model()->index(linha - 1, coluna - 1));
    return QColor(imagem.pixel(r.left() + 4, r.center().y()));
}

inline void DoisCliques(TKyDBGrid* grade, int linha, int coluna)
{
    const QRect r = grade->visualRect(grade->model()->index(linha - 1, coluna - 1));
    QTest::mouseDClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    kyforms::Processar();
}

using kyforms::Erro;
using kyforms::LiberarForms;
using kyforms::Mensagens;
using kyforms::Processar;

class Mapas : public ::testing::Test {
protected:
    static void TearDownTestSuite() { kyforms::LiberarDmDeTeste(); }

    void SetUp() override
    {
        kyforms::DmDeTeste();
        KyTestDb::instance().reset();
        KyTestDb::instance().exec({
            QStringLiteral("DROP TRIGGER IF EXISTS TR_Teste_VizoPoltronaItem"),
            QStringLiteral("INSERT INTO TipoVeiculo (Id, CategoriaZVD, Descricao_Empresa) VALUES"
                           " (9501, 'ZE', 'ZZ EXECUTIVO'), (9502, 'ZK', 'ZZ LEITO')"),
            QStringLiteral("INSERT INTO VizoPoltrona (Id, Descricao, TipoVeiculoMisto) VALUES"
                           " (9501, 'ZZ DOIS ANDARES', 1), (9502, 'ZZ VAZIO', 0)"),
            QStringLiteral(
                "INSERT INTO VizoPoltronaItem (Id, VizoPoltrona_Id, Numero, Linha, Coluna, Andar, Bloqueia) VALUES"
                " (9511, 9501, 1, 1, 1, 1, 0), (9512, 9501, 2, 1, 2, 1, 1), (9513, 9501, 3, 1, 4, 1, 0),"
                " (9514, 9501, 13, 1, 1, 2, 0), (9515, 9501, 14, 2, 3, 2, 0),"
                " (9516, 9501, 50, 21, 1, 1, 0), (9517, 9501, 51, 2, 5, 2, 0)"),
        });
        GetSession().SetAsInteger(QStringLiteral("Usuario_Id"), 9501);
    }

    void TearDown() override { LiberarForms(); }

    // The registry on the map, on the page.
    static TFCadVizoPoltrona* Abrir(int mapa, WizardPage* TFCadVizoPoltrona::*pagina = nullptr)
    {
        TFCadVizoPoltrona* form = ExibirCadVizoPoltrona();
        form->Filtrar(form->dsMestre, QStringLiteral("VizoPoltrona.Id = %1").arg(mapa));
        if (pagina)
            form->Assistente->setActivePage(form->*pagina);
        return form;
    }
};

} // namespace vizo
