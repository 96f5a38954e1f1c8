// The statement's agency list by code: an agency outside the user's sectors is refused as unknown
// while the sector restriction holds, and listed for a holder of actNaoRestringirSetor.

#include "KyDBClient.h"
#include "ListaAgencias.h"

#include "fechamento_apoio.h"

using namespace agencia;

namespace {

class AgenciasDemonstrativo : public FechamentoTeste {};

TEST_F(AgenciasDemonstrativo, CodeOutsideTheUsersSectorsIsUnknownWithoutTheRight)
{
    // The session's agency is 0002; 0003 is no sector of user 1.
    for (const bool direito : {false, true}) {
        SCOPED_TRACE(direito ? "with the right" : "restricted");
        kyforms::Direito("actNaoRestringirSetor", direito);
        TDM& dm = kyforms::DmDeTeste();
        const QString setor = dm.FiltroSetor(QStringLiteral("Seccionamento.Id"));
        EXPECT_EQ(setor.isEmpty(), direito);

        TKyClientDataSet lista;
        PrepararListaAgencias(lista);
        lista.Append();
        AgenciaPorCodigo(lista, dm.ConnectionLeitura, QStringLiteral("2"), {}, setor);
        EXPECT_EQ(lista.FieldByName("Nome").AsString(), QStringLiteral("CENTRO"));
        lista.Post();
        lista.Append();
        if (direito) {
            AgenciaPorCodigo(lista, dm.ConnectionLeitura, QStringLiteral("3"), {}, setor);
            EXPECT_EQ(lista.FieldByName("Nome").AsString(), QStringLiteral("RODOVIÁRIA"));
        } else {
            EXPECT_EQ(Erro([&] { AgenciaPorCodigo(lista, dm.ConnectionLeitura, QStringLiteral("3"), {}, setor); }),
                      QStringLiteral("Agência não cadastrada ou indisponível: 0003"));
            EXPECT_TRUE(lista.FieldByName("Id").IsNull());
            // A sector of the user's own is listed again once it is granted.
            Exec(QStringLiteral("INSERT INTO UsuarioSeccionamento (Usuario_Id, Seccionamento_Id) VALUES (1, 3)"));
            AgenciaPorCodigo(lista, dm.ConnectionLeitura, QStringLiteral("0003"), {}, setor);
            EXPECT_EQ(lista.FieldByName("Id").AsInteger(), kRodoviaria);
            Exec(QStringLiteral("DELETE FROM UsuarioSeccionamento"));
        }
    }
}

} // namespace
