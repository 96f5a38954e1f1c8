// What the generation dialogs share, and the fare validities' engine over the real tables: the
// source validities offered and the controls they enable; the coefficients adjusted by a
// percentage; the copy of the add-ons between validities, which never doubles one and leaves
// nothing behind when stopped.

#include "Exception.h"
#include "KyDBClient.h"
#include "KyStdCtrls.h"
#include "VigenciasTarifa.h"
#include "uBaseGeraCoeficienteTarifaDlg.h"

#include "tarifas_vigencia_apoio.h"

#include <memory>

// Inside the fixture's namespace: the other suites of this program share one translation unit.
namespace vigencias {

TEST_F(Vigencias, BaseDaGeracaoOfereceAsVigenciasDoPoderEHabilitaPeloQueFoiEscolhido)
{
    std::unique_ptr<TFBaseGeraCoeficienteTarifaDlg> dlg(CreateForm<TFBaseGeraCoeficienteTarifaDlg>());
    dlg->Iniciar(QStringLiteral("ZV PODER A"), kVigPoder);
    EXPECT_EQ(dlg->edtPoderConcedente->Text(), QStringLiteral("ZV PODER A"));
    EXPECT_TRUE(dlg->edtPoderConcedente->ReadOnly());
    EXPECT_EQ(dlg->edtReajuste->DisplayText(), QStringLiteral("0,00%"));
    // Newest first, the other authority's left out, none chosen.
    EXPECT_EQ(dlg->cbxVigencia->Items(), (QStringList{QStringLiteral("01/01/2026"), QStringLiteral("01/01/2025")}));
    EXPECT_EQ(dlg->VigenciaTarifa_Id(), 0);
    EXPECT_TRUE(dlg->VigenciaTarifaData().isZero());
    EXPECT_FALSE(dlg->btnCalcular->isEnabled());

    dlg->cbxVigencia->setItemIndex(1);
    dlg->cbxVigenciaChange();
    EXPECT_EQ(dlg->VigenciaTarifa_Id(), kVig2025);
    EXPECT_EQ(dlg->VigenciaTarifaData(), TDateTime::fromDate(2025, 1, 1));
    EXPECT_TRUE(dlg->btnCalcular->isEnabled());
    dlg->edtReajuste->setText(QString());
    EXPECT_FALSE(dlg->btnCalcular->isEnabled());
    dlg->edtReajuste->setText(QStringLiteral("-2,5"));
    EXPECT_TRUE(dlg->btnCalcular->isEnabled());

    // Ok only once the preview has a row; "Calcular" runs the subclass's handler.
    const auto ok = [&] { return dlg->pagMestre->enabledButtons().contains(WizardButtonKind::Finish); };
    EXPECT_FALSE(ok());
    dlg->CalcularClick = [&] {
        dlg->cds->Criar({{"Valor", ftFloat}});
        dlg->cds->Append();
        dlg->cds->FieldByName("Valor").setAsFloat(1);
        dlg->cds->Post();
        dlg->AtualizarControles();
    };
    dlg->btnCalcular->click();
    EXPECT_TRUE(ok());
    dlg->cds->EmptyDataSet();
    dlg->AtualizarControles();
    EXPECT_FALSE(ok());
}

TEST_F(Vigencias, CoeficientesReajustadosGuardamTodasAsCasas)
{
    const auto reajustados = [](int poder, int vigencia, double p) {
        QStringList r;
        for (const TCoeficienteReajustado& c : CoeficientesReajustados(Conexao(), poder, vigencia, p))
            r << QStringLiteral("%1 %2/%3 %4 %5 %6")
                     .arg(c.TipoVeiculo_Descricao, c.TipoPiso_Descricao)
                     .arg(c.VeiculoPoderConcedente_Id)
                     .arg(c.PisoPoderConcedente_Id)
                     .arg(c.ValorAtual, 0, 'g', 12)
                     .arg(c.ValorReajustado, 0, 'g', 12);
        return r.join(QLatin1Char('|'));
    };
    EXPECT_EQ(reajustados(kVigPoder, kVig2025, 0),
              QStringLiteral("ZV EXECUTIVO ZV ASFALTO/9761 9771 0.125 0.125|ZV EXECUTIVO ZV TERRA/9761 9772 0.2 0.2|"
                             "ZV LEITO ZV ASFALTO/9762 9771 0.333333 0.333333"));
    EXPECT_EQ(reajustados(kVigPoder, kVig2025, 10),
              QStringLiteral("ZV EXECUTIVO ZV ASFALTO/9761 9771 0.125 0.1375|ZV EXECUTIVO ZV TERRA/9761 9772 0.2 0.22|"
                             "ZV LEITO ZV ASFALTO/9762 9771 0.333333 0.3666663"));
    EXPECT_EQ(reajustados(kVigPoder, kVig2025, -20).section(QLatin1Char('|'), 0, 0),
              QStringLiteral("ZV EXECUTIVO ZV ASFALTO/9761 9771 0.125 0.1"));

    // An empty validity, and one of another authority, give nothing.
    for (auto [poder, vigencia] : {std::pair{kVigPoder, kVig2026}, {kVigPoder, kVigOutra}}) {
        SCOPED_TRACE(vigencia);
        EXPECT_EQ(Erro([&] { CoeficientesReajustados(Conexao(), poder, vigencia, 0); }),
                  QStringLiteral("Nenhum registro encontrado."));
    }
}

TEST_F(Vigencias, CopiaDeAdicionaisPulaOQueODestinoJaTemQualquerQueSejaOValor)
{
    // The destination has the boarding fee of the first itinerary at another value, and the
    // on-board service of it one way only.
    KyExecSQL(Conexao(),
              QStringLiteral("INSERT INTO AdicionalTarifa (VigenciaTarifa_Id, ItinerarioLinha_Id,"
                             " TipoAdicionalTarifa_Id, Valor, Ida, Volta) VALUES (9752, 9751, 9751, 5, 1, 0),"
                             " (9752, 9751, 9752, 2.25, 1, 0)"));
    QList<QPair<int, int>> passos;
    const int inseridos = CopiarAdicionaisTarifa(Conexao(), kVig2025, kVig2026,
                                                 [&](int pos, int total) { passos << qMakePair(pos, total); });
    EXPECT_EQ(inseridos, 2);
    EXPECT_EQ(Adicionais(kVig2026),
              QStringLiteral("9751/9751/5.0000/10|9751/9752/2.2500/10|9751/9752/2.2500/11|9752/9751/4.5000/10"));
    ASSERT_FALSE(passos.isEmpty());
    EXPECT_EQ(passos.first(), qMakePair(0, 3));
    EXPECT_EQ(passos.last(), qMakePair(3, 3));
    // One audit row a written column and row, keyed by the new rows.
    EXPECT_EQ(
        Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico h JOIN AdicionalTarifa a ON a.Id = h.Chave"
                              " WHERE h.Entidade = 'AdicionalTarifa' AND h.Operacao = 'Inclusao'"
                              " AND a.VigenciaTarifa_Id = 9752")),
        2 * 6);
    EXPECT_EQ(Texto(QStringLiteral("SELECT h.Valor FROM Historico.Historico h JOIN AdicionalTarifa a ON a.Id = h.Chave"
                                   " WHERE h.Entidade = 'AdicionalTarifa' AND h.Atributo = 'Valor'"
                                   " AND a.VigenciaTarifa_Id = 9752 AND a.ItinerarioLinha_Id = 9752")),
              QStringLiteral("4.5000"));

    // Again: nothing more.
    EXPECT_EQ(CopiarAdicionaisTarifa(Conexao(), kVig2025, kVig2026), 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM AdicionalTarifa WHERE VigenciaTarifa_Id = 9752")), 4);

    EXPECT_EQ(Erro([] { CopiarAdicionaisTarifa(Conexao(), kVig2025, 9799); }),
              QStringLiteral("Vigência de tarifa não cadastrada ou indisponível: 9799"));
}

TEST_F(Vigencias, CopiaDeAdicionaisInterrompidaNaoDeixaNada)
{
    // Stopped once the rows are written, before the commit.
    const QString antes = Adicionais(kVig2026);
    int ultimo = 0;
    EXPECT_EQ(Erro([&] {
                  CopiarAdicionaisTarifa(Conexao(), kVig2025, kVig2026, [&](int pos, int) {
                      ultimo = pos;
                      if (pos > 0)
                          throw EAbort();
                  });
              }),
              QStringLiteral("(abort)"));
    EXPECT_EQ(ultimo, 3);
    EXPECT_EQ(Adicionais(kVig2026), antes);
    EXPECT_FALSE(Conexao().InTransaction());
}

} // namespace vigencias
