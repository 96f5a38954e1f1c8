#pragma once

// What the loyalty tests share beside the rule tests' user and network: a loyalty rule written
// straight into its table with its creation note, a frequency of either kind with its periods, and
// the registry opened on a rule.

#include "Fidelidade.h"
#include "uCadFidelidade.h"

#include "../../sales/rules/tests/escopos_apoio.h"

namespace fidelidadeApoio {

using namespace escoposApoio;

struct TFidelidadeTeste {
    QString Tipo = QStringLiteral("Padrão");
    QString Valor = QStringLiteral("10");
    int Tramela = 1, Ecommerce = 0, Orvita = 0;
    int Confirmado = 0;
};

inline int RegraFidelidade(const TFidelidadeTeste& r = {})
{
    Exec(
        QStringLiteral("INSERT INTO Fidelidade (Descricao, Tipo, Valor, PlataformaTramela, PlataformaEcommerce,"
                       " PlataformaOrvitaParceiros, Confirmado) VALUES ('ZZ FIDELIDADE', :T, :V, :P1, :P2, :P3, :C)"),
        {{"T", r.Tipo}, {"V", r.Valor}, {"P1", r.Tramela}, {"P2", r.Ecommerce}, {"P3", r.Orvita}, {"C", r.Confirmado}});
    const int id = int(C().LastInsertId());
    Exec(QStringLiteral("INSERT INTO FidelidadeSituacao (Fidelidade_Id, Obs, Usuario_Id) VALUES (:R, 'Sistema', :U)"),
         {{"R", id}, {"U", kUsuario}});
    return id;
}

// A frequency of the rule by sale date (or trip date); its Frequencia row's id.
inline int FrequenciaFidelidade(int Regra_Id, bool Viagem = false, const char* Dias = "1111111")
{
    return FrequenciaDe(Viagem ? "FidelidadeFrequenciaViagem" : "FidelidadeFrequenciaVenda", "Fidelidade_Id", Regra_Id,
                        Dias);
}

inline TFCadFidelidade* AbrirFidelidade(int Regra_Id)
{
    return TFBaseAssDB::ClassExibir<TFCadFidelidade>(QStringLiteral("Fidelidade.Id = ") + QString::number(Regra_Id));
}

inline QString SituacoesFidelidade(int Regra_Id)
{
    return Lista(QStringLiteral("SELECT Obs FROM FidelidadeSituacao WHERE Fidelidade_Id = :R ORDER BY Id"),
                 {{"R", Regra_Id}});
}

inline int ConfirmadoFidelidade(int Regra_Id)
{
    return Contar(QStringLiteral("SELECT Confirmado FROM Fidelidade WHERE Id = :R"), {{"R", Regra_Id}});
}

} // namespace fidelidadeApoio
