#pragma once

// A purchase the web site left unfinished taken over by the tele-sales desk, without widgets: the
// web ALP (kind "Internet", not confirmed, registered since the server's yesterday) copied into a
// new pending tele-sale of the logged-in agent and section, with its lines and each line's boarding
// stops, add-ons, discounts and passengers. Reservations and issued tickets stay behind.
//
//     if (televenda::AlpWebDisponivel(DM->Connection, id) && ...)
//         novo = televenda::ClonarAlpWeb(id);

#include <QString>

class SqlConnection;

namespace televenda {

inline const QString SClonarAlpWeb = QStringLiteral("Clonar ALP WEB");
inline const QString SInformeId = QStringLiteral("Informe o ID:");
inline const QString SAlpNaoDisponivel = QStringLiteral("Alp não disponível.");
inline const QString SAlpWebDisponivel =
    QStringLiteral("ALP WEB Id %s disponível para reaproveitamento.\rDeseja continuar? ");
inline const QString STelevendaGerada = QStringLiteral("Televenda gerada com sucesso!");
inline const QString SAgenciaDestinoRetirada =
    QStringLiteral("Agência de destino %s para retirada da(s) passagem(ns).\rDeseja alterar? ");
inline const QString SAlpWebSemItinerario = QStringLiteral("A ALP WEB %s não possui itinerário.");
inline const QString SObsAlpWeb = QStringLiteral("Televenda gerada apartir da ALP WEB ");
inline const QString SAlpWebClonada = QStringLiteral("A ALP WEB %s já foi clonada na televenda %s.");

// The id as typed (trimmed): a positive whole number, else 0.
int IdAlpWeb(const QString& Texto);
// The web ALP of that id is still there to be taken over.
bool AlpWebDisponivel(SqlConnection& Conexao, int AlpWeb_Id);
// A web ALP is copied once: the copy already made refuses another ("A ALP WEB %s já foi clonada na
// televenda %s."); once the copy is deleted the web ALP may be copied again.
void VerificarAlpWebNaoClonada(SqlConnection& Conexao, int AlpWeb_Id);

// In one transaction on the main connection: the web ALP under its lock, refused ("Alp não
// disponível.") when no longer available or without lines, or when already copied; the new
// tele-sale (which names the web ALP it was copied from), its lines in the
// order of their ids with their rows, the web ALP's destination agency set to its first line's
// origin, and the log row "ClonarALPWEB". Answers the new tele-sale's id.
int ClonarAlpWeb(int AlpWeb_Id);

} // namespace televenda
