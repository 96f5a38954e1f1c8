/*
 * Guards the confirmation state of a fare class by reading stored rows and raising an error with a
 * Portuguese text. The two short checks share one locking read of Confirmado and differ in what a
 * missing row means: the first lets it through, the second refuses it. The consistency check locks
 * the whole table, judges the class itself and then compares it with the confirmed classes row by
 * row. Nothing is written here: a normal return is the only sign of success, and the result holds
 * only while the caller's transaction keeps the locks.
 */
#include "ClassesTarifarias.h"

#include "KyMessages.h"
#include "KyQuery.h"
#include "SqlConnection.h"

namespace classesTarifarias {

const QString SMsgConfirmado = QStringLiteral("Este registro já foi confirmado.");
const QString SMsgNaoConfirmado = QStringLiteral("Este registro não foi confirmado.");
const QString SMsgNenhumRegistro = QStringLiteral("Nenhum registro encontrado.");
const QString SMsgSemDataInicial = QStringLiteral("Obrigatório informar a data inicial da vigência.");
const QString SMsgFinalEmAberto =
    QStringLiteral("Data da vigência final em aberto. Verifique se existe alguma outra classe tarifária com data "
                   "vigência final em aberto.");
// This text and the three after it end in "Ident." because the loop below appends the id of the
// conflicting class: for class 12 the message ends in "Ident.12".
const QString SMsgLinha =
    QStringLiteral("Já existe um cadastro de linha válido para a vigência informada: Classe tarifária Ident.");
const QString SMsgInicial = QStringLiteral(
    "Já existe um cadastro de itinerário inicial válido para a vigência informada: Classe tarifária Ident.");
const QString SMsgFinal = QStringLiteral(
    "Já existe um cadastro de itinerário final válido para a vigência informada: Classe tarifária Ident.");
const QString SMsgGeral =
    QStringLiteral("Já existe uma classe tarifária com o intervalo de vigência: Classe tarifária Ident.");

// The stored Confirmado of the class, its row locked; Null when there is no such class.
Variant ConfirmadoTravado(SqlConnection& c, int id)
{
    // FOR UPDATE keeps the row locked until the transaction ends, so the value tested cannot
    // change before the caller's own write. Run outside a transaction, the lock would end with
    // this statement.
    return KyScalar(c, QStringLiteral("SELECT Confirmado FROM ClasseTarifaria WHERE Id = :Id FOR UPDATE"),
                    {{"Id", id}});
}

} // namespace classesTarifarias

void VerificarClasseTarifariaPendente(SqlConnection& Conexao, int ClasseTarifaria_Id)
{
    // A class not yet stored has no row to lock, so the query is spared.
    if (ClasseTarifaria_Id <= 0)
        return;
    const Variant confirmado = classesTarifarias::ConfirmadoTravado(Conexao, ClasseTarifaria_Id);
    // A missing row and a stored Null both pass; only a nonzero value refuses.
    if (!confirmado.isNullOrUnassigned() && confirmado.toInt() != 0)
        RaiseError(classesTarifarias::SMsgConfirmado);
}

void VerificarClasseTarifariaConfirmada(SqlConnection& Conexao, int ClasseTarifaria_Id)
{
    const Variant confirmado = classesTarifarias::ConfirmadoTravado(Conexao, ClasseTarifaria_Id);
    // Tested before the value, so that a missing row gets its own message instead of being
    // reported as a class not confirmed.
    if (confirmado.isNullOrUnassigned())
        RaiseError(classesTarifarias::SMsgNenhumRegistro);
    if (confirmado.toInt() == 0)
        RaiseError(classesTarifarias::SMsgNaoConfirmado);
}

void VerificarConsistenciaClasseTarifaria(SqlConnection& Conexao, int ClasseTarifaria_Id)
{
    using namespace classesTarifarias;
    // Every class locked in the order of its key: a second confirmation waits for this one and
    // then reads it as it was committed.
    KyOpenQuery(Conexao, QStringLiteral("SELECT Id FROM ClasseTarifaria ORDER BY Id FOR UPDATE"));
    // Geral is 1 when the class has neither a line nor an itinerary, that is, when nothing narrows
    // where it applies.
    auto classe = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Confirmado, DataVigenciaInicial IS NULL AS SemInicio,
               NOT EXISTS(SELECT 1 FROM ClasseTarifariaLinha WHERE ClasseTarifaria_Id = :Id)
               AND NOT EXISTS(SELECT 1 FROM ClasseTarifariaItinerario WHERE ClasseTarifaria_Id = :Id) AS Geral
          FROM ClasseTarifaria WHERE Id = :Id)"),
                              {{"Id", ClasseTarifaria_Id}});
    if (classe->IsEmpty())
        RaiseError(SMsgNenhumRegistro);
    if (classe->FieldByName("Confirmado").AsInteger() == 1)
        RaiseError(SMsgConfirmado);
    // The start is required for the comparison below: a Null start would make the overlap
    // expression Null or 0, which IFNULL turns into no overlap, and conflicts would pass unseen.
    if (classe->FieldByName("SemInicio").AsInteger() != 0)
        RaiseError(SMsgSemDataInicial);
    const bool geral = classe->FieldByName("Geral").AsInteger() != 0;

    // Per other confirmed class: whether its period meets this one's, and whether they share a
    // line, an initial section or a final section of their itineraries.
    auto outras = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Outra.Id, Outra.DataVigenciaFinal IS NULL AS FinalEmAberto,
               IFNULL(Outra.DataVigenciaInicial <= IFNULL(Esta.DataVigenciaFinal, '9999-12-31')
                      AND Esta.DataVigenciaInicial <= Outra.DataVigenciaFinal, 0) AS Sobreposta,
               EXISTS(SELECT 1 FROM ClasseTarifariaLinha A
                        JOIN ClasseTarifariaLinha B ON B.Linha_Id = A.Linha_Id
                       WHERE A.ClasseTarifaria_Id = Esta.Id AND B.ClasseTarifaria_Id = Outra.Id) AS Linha,
               EXISTS(SELECT 1 FROM ClasseTarifariaItinerario A
                        JOIN ClasseTarifariaItinerario B ON B.Seccionamento_Id_Inicial = A.Seccionamento_Id_Inicial
                       WHERE A.ClasseTarifaria_Id = Esta.Id AND B.ClasseTarifaria_Id = Outra.Id) AS Inicial,
               EXISTS(SELECT 1 FROM ClasseTarifariaItinerario A
                        JOIN ClasseTarifariaItinerario B ON B.Seccionamento_Id_Final = A.Seccionamento_Id_Final
                       WHERE A.ClasseTarifaria_Id = Esta.Id AND B.ClasseTarifaria_Id = Outra.Id) AS Final
          FROM ClasseTarifaria Outra
          JOIN ClasseTarifaria Esta ON Esta.Id = :Id
         WHERE Outra.Confirmado = 1 AND Outra.Id <> Esta.Id
         ORDER BY Outra.Id)"),
                              {{"Id", ClasseTarifaria_Id}});
    for (; !outras->Eof(); outras->Next()) {
        const auto sim = [&](const char* campo) { return outras->FieldByName(campo).AsInteger() != 0; };
        // Must come before the overlap test: a Null end gives Sobreposta 0, so an open-ended class
        // would be skipped there. It refuses whatever lines or sections the two classes have.
        if (sim("FinalEmAberto"))
            RaiseError(SMsgFinalEmAberto);
        // Both comparisons include the end day: periods from day 1 to 10 and from 10 to 20
        // overlap, 1 to 10 and 11 to 20 do not.
        if (!sim("Sobreposta"))
            continue;
        const QString outra = outras->FieldByName("Id").AsString();
        if (sim("Linha"))
            RaiseError(SMsgLinha + outra);
        if (sim("Inicial"))
            RaiseError(SMsgInicial + outra);
        if (sim("Final"))
            RaiseError(SMsgFinal + outra);
        // Reached when no line or section is shared. A class without any of its own still
        // conflicts with every confirmed class whose period overlaps; a narrowed one goes on to
        // the next row.
        if (geral)
            RaiseError(SMsgGeral + outra);
    }
}
