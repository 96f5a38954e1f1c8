#pragma once

// The boarding report without widgets: for the trips of a period, the tickets sold per stop against
// the boarding records the boarding application writes, one detail row per stop with tickets, and
// the sums per person who opened the boarding (or the trip's driver there) and per line and
// departure time, each with a total row.

#include "DateTime.h"
#include "Variant.h"

#include <QString>

#include <memory>

class SqlConnection;
class TKyClientDataSet;

struct TParametrosEmbarques {
    TDateTime DataInicial{};
    TDateTime DataFinal{};
    QString Linha_Codigo{}; // empty: every line
    Variant Horario{};      // the departure time, or null
    int Sentido = 0;        // 0 either, 1 "Ida", 2 "Volta"
};

struct TResultadoEmbarques {
    // Seccionamento_Nome, Embarque_Tipo, Embarque_DataHoraAbertura, Embarque_DataHoraFechamento,
    // UsuarioAberturaCodigo, MotoristaChegada, Embarque_UsuarioAbertura, Embarque_UsuarioFechamento,
    // Viagem_Id, Linha_Id, Linha_Codigo, Linha_Descricao, Horario_Id, Horario_HoraSaida,
    // Horario_Sentido, Viagem_DataSaida, Viagem_HoraSaida, QtdPassagem, QtdEmbarqueNaoAbertoAPP,
    // QtdPassagemNaoEmbarcada, QtdEmbarque, QtdNaoEmbarque; in trip and travel-time order.
    std::unique_ptr<TKyClientDataSet> Detalhes;
    // Linha_Codigo, horario, LinhaNome, Tipo, UsuarioAbriu, UsuarioCodigo, naoAbriuEmbarque,
    // embarcado, naoEmbarcado, totalBilhetes, Efetividade, quebra: person rows (UsuarioAbriu
    // filled) and line rows (LinhaNome filled) as they first appear, then the two total rows.
    std::unique_ptr<TKyClientDataSet> Resumo;
};

// embarcado / (totalBilhetes - naoEmbarcado) x 100, and 0 when embarcado is 0.
double EfetividadeEmbarque(int Embarcado, int TotalBilhetes, int NaoEmbarcado);

TResultadoEmbarques CarregarEmbarques(SqlConnection& Conexao, const TParametrosEmbarques& P);

// The summary rows of one result page (person rows with UsuarioAbriu, line rows with LinhaNome) and
// the stops under a summary row: on the person page those opened by its UsuarioAbriu, on the line
// page those of its line code and departure time.
std::unique_ptr<TKyClientDataSet> ResumoEmbarques(TKyClientDataSet& Resumo, bool PorMotorista);
std::unique_ptr<TKyClientDataSet> DetalhesDoResumo(TKyClientDataSet& Detalhes, const TKyClientDataSet& Linha,
                                                   bool PorMotorista);
